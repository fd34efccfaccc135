#include "net/ServedSocket.h"

#include "platform/Application.h"

#include <linux/sockios.h>
#include <sys/ioctl.h>

#include <algorithm>
#include <limits>

namespace ambrel::net {

namespace {

constexpr int kBusyRetryMilliseconds = 1000;
// A request is worth nothing until it is whole, so a client sending one has kept pace for this long
// after its connection, whatever it has sent: the older goes first, and under a crowd that
// reconnects as fast as it is closed (every connection young), a request that has come but not yet
// been read never seems further behind than the crowd's.
constexpr int kRequestMilliseconds = 1000;

}  // namespace

ServedSocket::ServedSocket(const Limits& limits, QObject* parent) : QTcpSocket(parent), limits_(limits) {
    clock_.start();
    // One timer, set for the earliest of the deadlines and set again only when it goes off: a
    // server holds a thousand connections, and timers restarted at every byte would cost it more
    // than the bytes. Silence is counted from the connection, so that a client that never sends
    // is let go too; while reading, every arrival is a sign of life, while answering every byte
    // the client takes.
    deadline_.setSingleShot(true);
    connect(&deadline_, &QTimer::timeout, this, &ServedSocket::checkDeadlines);
    connect(this, &QTcpSocket::readyRead, this, [this] {
        heardFrom_ = true;
        if (!requestRead_) lastHeard_ = clock_.elapsed();
    });
    connect(this, &QTcpSocket::bytesWritten, this, [this] { lastHeard_ = clock_.elapsed(); });
    setDeadline();
}

void ServedSocket::release() {
    released_ = true;
    if (busy_ == 0) deleteLater();
}

void ServedSocket::handle(const std::function<void()>& handler,
                          const std::function<void(const QString& cause)>& failed) {
    ++busy_;
    platform::runHandler([&] {
        try {
            handler();
        } catch (...) {
            failed(platform::currentFailure());
        }
    });
    if (--busy_ == 0 && released_) deleteLater();
}

qint64 ServedSocket::keptPaceUntil() const {
    const qint64 origin = clock_.msecsSinceReference();
    const qint64 rate = limits_.answerBytesPerSecond;
    if (rate <= 0) return origin + lastHeard_;
    if (!requestRead_) return origin + kRequestMilliseconds;
    // Bytes still in this socket's buffer or in the system's queue have not reached the client: a
    // client that reads nothing keeps a queue's worth of bytes there, and it would otherwise seem to
    // keep pace for that long. (Qt's bytesWritten does not count what is written from within it.)
    int queued = 0;
    if (::ioctl(int(socketDescriptor()), SIOCOUTQ, &queued) != 0) queued = 0;
    const qint64 taken = sent_ - bytesToWrite() - queued;
    return origin + answerStart_ + std::max<qint64>(0, taken) * 1000 / rate;
}

QByteArray ServedSocket::take() {
    // As many bytes as came: readAll() would take a buffer of kilobytes for each trickled byte.
    return read(bytesAvailable());
}

void ServedSocket::requestRead() {
    if (requestRead_) return;
    requestRead_ = true;
    lastHeard_ = answerStart_ = clock_.elapsed();
    answerAllowance_ = limits_.answerMilliseconds;
    setDeadline();
}

void ServedSocket::send(const QByteArray& bytes) {
    // A client gone meanwhile (sending found it so) takes nothing more.
    if (bytes.isEmpty() || !isWritable()) return;
    // More time for more bytes; the timer finds the later deadline when it goes off.
    if (requestRead_ && limits_.answerBytesPerSecond > 0)
        answerAllowance_ += bytes.size() * 1000 / limits_.answerBytesPerSecond;
    sent_ += bytes.size();
    write(bytes);
    // To the system at once rather than on the next pass of the event loop: an answer that fits
    // its buffers is gone, and the connection closed, within the handler that made it.
    flush();
}

qint64 ServedSocket::nextDeadline() const {
    const qint64 silence = lastHeard_ + limits_.idleMilliseconds;
    const qint64 whole = requestRead_ ? answerStart_ + answerAllowance_ : qint64(limits_.requestMilliseconds);
    return std::min(silence, whole);
}

void ServedSocket::setDeadline() {
    deadline_.start(int(std::clamp<qint64>(nextDeadline() - clock_.elapsed(), 0, std::numeric_limits<int>::max())));
}

void ServedSocket::checkDeadlines() {
    if (state() == UnconnectedState) return;
    // A handler that waits (a booking pumping events) is not cut off under itself; its answer's
    // limits apply once it returns.
    if (busy()) {
        deadline_.start(kBusyRetryMilliseconds);
        return;
    }
    const qint64 now = clock_.elapsed();
    if (requestRead_ && now >= answerStart_ + answerAllowance_) {
        // The client takes the answer more slowly than the minimum rate: its place goes to others.
        abort();
        return;
    }
    if (now >= nextDeadline()) late();
    if (state() != UnconnectedState) setDeadline();
}

void ServedSocket::late() {
    if (state() != UnconnectedState) abort();
}

}  // namespace ambrel::net
