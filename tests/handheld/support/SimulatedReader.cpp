/*
 * Plays a handheld reader on the master side of a pseudo-terminal, from a thread of its own. The
 * thread collects incoming bytes, cuts them into commands for the chosen model and sends each
 * answer at the pace of the configured line. Tests set and inspect the reader's memory from their
 * own thread, so the rows, prepared download and logs are guarded by one mutex. That mutex is not
 * recursive, so it is released before an answer is built or sent.
 */
#include "handheld/support/SimulatedReader.h"

#include "platform/Dates.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

namespace ambrel::testing {

namespace {

using Clock = std::chrono::steady_clock;
constexpr char kSOH = 1, kACK = 6, kNAK = 21, kDC1 = 17;

void makeRaw(int fd) {
    termios settings{};
    tcgetattr(fd, &settings);
    cfmakeraw(&settings);
    tcsetattr(fd, TCSANOW, &settings);
}

}  // namespace

SimulatedReader::SimulatedReader(Model model, Behaviour behaviour) : model_(model), behaviour_(std::move(behaviour)) {
    char name[256] = {};
    // The slave end stays open here as well, so the master sees no hang-up when the program closes
    // its line between exchanges.
    if (openpty(&master_, &slave_, name, nullptr, nullptr) != 0) throw std::runtime_error("openpty failed");
    makeRaw(slave_);
    makeRaw(master_);
    port_ = QString::fromLocal8Bit(name);
    // Started last, because run() uses the descriptors at once.
    thread_ = std::thread([this] { run(); });
}

SimulatedReader::~SimulatedReader() {
    // The thread must have ended before the descriptors it polls and writes are closed.
    stop_ = true;
    thread_.join();
    close(master_);
    close(slave_);
}

void SimulatedReader::hold(QList<handheld::ScanRow> rows) {
    const std::lock_guard lock(mutex_);
    rows_ = std::move(rows);
    download_.clear();
}

void SimulatedReader::holdDownload(QByteArray download) {
    const std::lock_guard lock(mutex_);
    download_ = std::move(download);
}

QList<handheld::ScanRow> SimulatedReader::held() const {
    const std::lock_guard lock(mutex_);
    return rows_;
}

QByteArray SimulatedReader::received() const {
    const std::lock_guard lock(mutex_);
    return received_;
}

QList<QByteArray> SimulatedReader::commands() const {
    const std::lock_guard lock(mutex_);
    return commands_;
}

QByteArray SimulatedReader::clock() const {
    const std::lock_guard lock(mutex_);
    return clock_;
}

// The time-stamped form when the rows carry moments, else the plain form: a header, one line per
// code, and the end marker.
QByteArray SimulatedReader::quenbyDownload() const {
    const std::lock_guard lock(mutex_);
    if (!download_.isEmpty() || rows_.isEmpty()) return download_;
    // The first row decides the form for all, so either every row carries a moment or none does.
    const bool stamped = rows_.first().scanned.has_value();
    QByteArray text = "Vode Quenby I download\r\n";
    if (!stamped) {
        text += "Config :5101\r\n";
        for (const handheld::ScanRow& row : rows_) text += row.code.toLatin1() + "\r\n";
        return text + "Download Done\r\n";
    }
    const QDateTime base = *rows_.first().scanned;
    text += "Config :5B01\r\nUnit :0001\r\nStamp :" + base.toString(QStringLiteral("yyMMddHHmmss")).toLatin1() +
            ":\r\nRecords :" + QByteArray::number(rows_.size()) + "\r";
    QDateTime last = base;
    for (const handheld::ScanRow& row : rows_) {
        // The time since the previous row, not since the base, in 250ths of a second and written
        // in hex: 7 seconds are 1750 units, sent as 6D6. The first row gives 0.
        const qint64 units = last.secsTo(*row.scanned) * 250;
        last = *row.scanned;
        text += "\nC" + row.code.toLatin1() + kDC1 + QByteArray::number(units, 16).toUpper() + "\r";
    }
    return text + "\nDownload Done\r\n";
}

// Header (ACK, a byte, status, length) and one record per code: its length byte, the code and three
// bytes after it; the length counts as the program counts it.
QByteArray SimulatedReader::tarrowDownload() const {
    const std::lock_guard lock(mutex_);
    if (!download_.isEmpty()) return download_;
    QByteArray records;
    int position = 5;
    for (const handheld::ScanRow& row : rows_) {
        const QByteArray code = row.code.toLatin1();
        // The length byte counts itself, the code and the three bytes after it: "A1" gets 6. The
        // position moves one further, by 7, as the program counts it.
        records += char(code.size() + 4) + code + QByteArray("\x11\x22\x33", 3);
        position += static_cast<int>(code.size()) + 5;
    }
    if (rows_.isEmpty()) return QByteArray("\x06\x02\x64\x00\x00\x00", 6);
    // The program adds 6 to the announced length, so its total equals the position after the last
    // record. For "A1" alone the position is 12 and the length 6.
    const int length = position - 6;
    QByteArray header("\x06\x02\x00", 3);
    // The two length bytes are digits to base 255, not 256: a length of 300 goes out as 1 and 45.
    header += char(length / 255);
    header += char(length % 255);
    return header + records + (behaviour_.trailingByte ? QByteArray("\x04", 1) : QByteArray());
}

void SimulatedReader::send(const QByteArray& bytes, bool download) {
    // At 9600 baud and 10 bits a byte this is about 1.04 ms.
    const auto byteTime = std::chrono::duration<double>(behaviour_.bitsPerByte / behaviour_.baud);
    const auto start = Clock::now();
    qsizetype i = 0;
    auto pauses = Clock::duration::zero();
    while (i < bytes.size() && !stopping()) {
        // Applies to downloads only; short answers such as an ACK always go out whole.
        if (download && i >= bytes.size() - behaviour_.stopBeforeEnd) return;
        if (download && behaviour_.pauseEvery > 0 && i > 0 && i % behaviour_.pauseEvery == 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(behaviour_.pauseMs));
            pauses += std::chrono::milliseconds(behaviour_.pauseMs);
        }
        // Every byte leaves at its time on the line.
        const auto due = start + pauses + std::chrono::duration_cast<Clock::duration>(byteTime * (i + 1));
        std::this_thread::sleep_until(due);
        if (::write(master_, bytes.constData() + i, 1) == 1) {
            ++i;
            ++sent_;
        }
    }
}

void SimulatedReader::run() {
    QByteArray input;
    while (!stopping()) {
        // The exchange clears the request, so one call sends one download; a Tarrow drops it.
        if (unasked_.exchange(false) && model_ == Model::Quenby) send(quenbyDownload(), true);
        pollfd fd{master_, POLLIN, 0};
        // The short timeout lets the loop notice a stop or an unasked download within a few
        // milliseconds.
        if (poll(&fd, 1, 5) <= 0 || (fd.revents & POLLIN) == 0) continue;
        char buffer[256];
        const ssize_t n = ::read(master_, buffer, sizeof buffer);
        if (n <= 0) continue;
        {
            const std::lock_guard lock(mutex_);
            received_.append(buffer, n);
        }
        // A silent reader still logs the bytes received, but does not split them into commands.
        if (behaviour_.silent) continue;
        input.append(buffer, n);
        if (model_ == Model::Quenby)
            answerQuenby(input);
        else
            answerTarrow(input);
    }
}

void SimulatedReader::answerQuenby(QByteArray& input) {
    while (!input.isEmpty()) {
        QByteArray command;
        // SOH and W are whole commands of one byte. Anything else runs to its CR, and an
        // unfinished line stays in the input until more arrives.
        if (input.startsWith(kSOH) || input.startsWith('W')) {
            command = input.left(1);
        } else {
            const qsizetype end = input.indexOf('\r');
            if (end < 0) return;
            command = input.left(end + 1);
        }
        input.remove(0, command.size());
        {
            const std::lock_guard lock(mutex_);
            commands_ << command;
        }
        if (!behaviour_.garbage.isEmpty()) {
            send(behaviour_.garbage, true);
            continue;
        }
        if (command.startsWith(kSOH)) {
            const QByteArray download = quenbyDownload();
            // With neither rows nor a prepared download there is nothing to send but an ACK.
            if (download.isEmpty())
                send(QByteArray(1, kACK), false);
            else
                send(download, true);
        } else if (command == "W") {
            send("Quenby I 2.10\r\n" + QByteArray(timeStamps_ ? "Config :5B01\r\n" : "Config :5101\r\n"), false);
        } else {
            // A refused command changes nothing in the reader; it only gets the NAK.
            if (!behaviour_.nak) {
                const std::lock_guard lock(mutex_);
                if (command.startsWith('I')) clock_ = command.mid(1, 12);
                if (command == "S085B\r") timeStamps_ = true;
                if (command == "S0851\r") timeStamps_ = false;
                if (command == "C\r") rows_.clear(), download_.clear();
            }
            send(QByteArray(1, behaviour_.nak ? kNAK : kACK), false);
        }
    }
}

void SimulatedReader::answerTarrow(QByteArray& input) {
    // Tarrow commands are a fixed four bytes; fewer wait for the rest, and an unknown four are
    // dropped without an answer.
    while (input.size() >= 4) {
        const QByteArray command = input.left(4);
        input.remove(0, 4);
        if (!behaviour_.garbage.isEmpty()) {
            send(behaviour_.garbage, true);
        } else if (command == QByteArray("\x02\xC0\x03\xC1", 4)) {
            send(tarrowDownload(), true);
        } else if (command == QByteArray("\x02\xC4\x03\xC5", 4)) {
            const std::lock_guard lock(mutex_);
            rows_.clear();
            download_.clear();
        }
    }
}

}  // namespace ambrel::testing
