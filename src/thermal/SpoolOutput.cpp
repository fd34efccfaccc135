/*
 * Takes the commands of one print and brings them to a file, gathering them in a 256 KiB block
 * first unless a pause is set. The calls go open, write for each command, close, and for the log
 * appendToLog once the print is sent. The block and the paused commands both pass through
 * writeOut, which writes to the spool file or adds to the bytes held for the log. The first failed
 * write stops the writing, and close reports it.
 */
#include "thermal/SpoolOutput.h"

#include "platform/Numbers.h"

#include <QThread>

#include <cmath>
#include <cstring>
#include <utility>

namespace ambrel::thermal {

namespace {

// A tick is a sixtieth of a second.
constexpr double kMillisecondsPerTick = 1000.0 / 60.0;
constexpr qsizetype kBufferBytes = 256 * 1024;

QString placeName(SpoolOutput::Place place) {
    return place == SpoolOutput::Place::Spool ? QStringLiteral("spool file") : QStringLiteral("print log");
}

}  // namespace

SpoolOutput::SpoolOutput(Pause pause) : pause_(std::move(pause)) {
    if (!pause_) pause_ = [](int milliseconds) { QThread::msleep(static_cast<unsigned long>(milliseconds)); };
}

platform::Status SpoolOutput::open(Place place, const QString& path, double pauseTicks) {
    if (file_.isOpen()) file_.close();
    place_ = place;
    failure_.clear();
    writing_ = false;
    buffered_ = 0;
    held_.clear();
    if (!buffer_) buffer_ = std::make_unique_for_overwrite<char[]>(std::size_t(kBufferBytes));
    // Part ticks are dropped, and zero, negative or NaN gives no pause; 600 ticks, or 10,000 ms,
    // is the most. A setting of 2.9 becomes 2 ticks, about 33 ms.
    const double ticks = std::floor(pauseTicks);
    pauseMilliseconds_ = ticks > 0 ? platform::wholeNumber(std::min(ticks, 600.0) * kMillisecondsPerTick) : 0;
    if (path.isEmpty()) {
        return platform::Status::failure(
            platform::withCause(QStringLiteral("The %1 could not be made.").arg(placeName(place)),
                                QStringLiteral("No folder is known for it.")));
    }
    file_.setFileName(path);
    // The log is opened for appending here although its bytes go in later, so a log that cannot be
    // opened fails the print at its start.
    const QIODevice::OpenMode mode =
        place == Place::Spool ? QIODevice::WriteOnly | QIODevice::Truncate : QIODevice::WriteOnly | QIODevice::Append;
    if (!file_.open(mode)) {
        return platform::Status::failure(platform::withCause(
            QStringLiteral("The %1 %2 could not be made.").arg(placeName(place), path), file_.errorString()));
    }
    writing_ = true;
    return platform::Status::success();
}

void SpoolOutput::write(QByteArrayView command) {
    if (!writing_) {
        // A failed write has already set the reason, and the writes after it must not replace it.
        if (failure_.isEmpty()) failure_ = QStringLiteral("Nothing is open to write to.");
        return;
    }
    if (pauseMilliseconds_ > 0) {
        // The printer is to wait between commands: each reaches the file before the pause.
        writeOut(command);
        pause_(pauseMilliseconds_);
    } else if (buffered_ + command.size() <= kBufferBytes) {
        if (!command.isEmpty()) std::memcpy(buffer_.get() + buffered_, command.data(), std::size_t(command.size()));
        buffered_ += command.size();
    } else {
        // The block goes out first to keep the commands in order: with 262,100 bytes held, a
        // command of 100 would pass 262,144, so the block is emptied and the 100 bytes start the
        // next.
        flush();
        if (command.size() < kBufferBytes) {
            std::memcpy(buffer_.get(), command.data(), std::size_t(command.size()));
            buffered_ = command.size();
        } else {
            writeOut(command);
        }
    }
}

void SpoolOutput::flush() {
    writeOut({buffer_.get(), buffered_});
    buffered_ = 0;
}

void SpoolOutput::writeOut(QByteArrayView bytes) {
    if (bytes.isEmpty() || !writing_) return;
    if (place_ == Place::Log) {
        held_.append(bytes);
        return;
    }
    if (file_.write(bytes.data(), bytes.size()) != bytes.size()) {
        failure_ = file_.errorString();
        writing_ = false;
    }
}

platform::Status SpoolOutput::close() {
    const QString path = file_.fileName();
    // Must come before writing_ is cleared, as writeOut drops bytes while it is false.
    flush();
    writing_ = false;
    if (file_.isOpen()) {
        // QFile buffers too, so a full disk may show up here and not in the write calls.
        if (!file_.flush() && failure_.isEmpty()) failure_ = file_.errorString();
        file_.close();
    }
    if (failure_.isEmpty()) return platform::Status::success();
    const QString cause = failure_;
    failure_.clear();
    return platform::Status::failure(
        platform::withCause(QStringLiteral("The %1 %2 could not be written.").arg(placeName(place_), path), cause));
}

platform::Status SpoolOutput::appendToLog() {
    // Emptied whatever follows, so a second call adds nothing twice and a failed append is not
    // tried again.
    const QByteArray bytes = std::exchange(held_, QByteArray());
    if (place_ != Place::Log || bytes.isEmpty()) return platform::Status::success();
    QFile log(file_.fileName());
    if (!log.open(QIODevice::WriteOnly | QIODevice::Append) || log.write(bytes) != bytes.size() || !log.flush()) {
        return platform::Status::failure(platform::withCause(
            QStringLiteral("The print log %1 could not be written.").arg(log.fileName()), log.errorString()));
    }
    return platform::Status::success();
}

}  // namespace ambrel::thermal
