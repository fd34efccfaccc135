#include "net/ServedSocket.h"

#include "platform/Application.h"

#include <linux/sockios.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/ioctl.h>
#include <sys/socket.h>

#include <algorithm>
#include <limits>

namespace ambrel::net {

namespace {

constexpr int kBusyRetryMilliseconds = 1000;
// A full server asks every connection's pace for each newcomer: the system's count of unacknowledged
// bytes is asked again only after this long.
constexpr qint64 kTakenFreshMilliseconds = 5;

// The connection's round trip as the system has measured it (from the handshake on), in
// milliseconds; 0 where it says none.
qint64 roundTrip(qintptr descriptor) {
    tcp_info info{};
    socklen_t length = sizeof info;
    if (::getsockopt(int(descriptor), IPPROTO_TCP, TCP_INFO, &info, &length) != 0) return 0;
    return qint64(info.tcpi_rtt) / 1000;
}

}  // namespace

ServedSocket::ServedSocket(const Limits& limits, QObject* parent) : QTcpSocket(parent), limits_(limits) {
    clock_.start();
    // One timer, set for the earliest of the deadlines and set again only when it goes off: a
    // server holds a thousand connections, and timers restarted at every byte would cost it more
    // than the bytes. Silence is counted from the connection, so that a client that never sends
    // is let go too; while reading, every arrival is a sign of life, while answering every byte
    // the client acknowledges.
    deadline_.setSingleShot(true);
    connect(&deadline_, &QTimer::timeout, this, &ServedSocket::checkDeadlines);
    connect(this, &QTcpSocket::readyRead, this, [this] {
        heardFrom_ = true;
        if (!requestRead_) lastHeard_ = clock_.elapsed();
    });
    setDeadline(std::min(limits_.idleMilliseconds, limits_.requestMilliseconds));
}

qint64 ServedSocket::monotonicNow() {
    QElapsedTimer now;
    now.start();
    return now.msecsSinceReference();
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

qint64 ServedSocket::taken(qint64 now) const {
    if (askedAt_ >= 0 && now - askedAt_ < kTakenFreshMilliseconds) return lastTaken_;
    askedAt_ = now;
    // Bytes still in this socket's buffer or in the system's queue have not reached the client.
    // (Qt's bytesWritten only says that the system took them, and says nothing for minutes while
    // a full queue drains slowly.)
    int queued = 0;
    if (state() != UnconnectedState && ::ioctl(int(socketDescriptor()), SIOCOUTQ, &queued) != 0) queued = 0;
    const qint64 taken = std::max<qint64>(0, sent_ - bytesToWrite() - queued);
    if (taken > lastTaken_) {
        lastTaken_ = taken;
        lastHeard_ = now;
    }
    return lastTaken_;
}

ServedSocket::Pace ServedSocket::pace(qint64 now) const {
    const qint64 origin = clock_.msecsSinceReference();
    if (!requestRead_) return {.keptUntil = origin + kGraceMilliseconds, .countedFrom = origin};
    const qint64 rate = limits_.answerBytesPerSecond;
    const qint64 earned = rate > 0 ? taken(now - origin) * 1000 / rate : std::numeric_limits<qint32>::max();
    return {.keptUntil = origin + answerStart_ + answerGrace_ + earned,
            .countedFrom = origin + answerStart_ + answerRoundTrips_};
}

bool ServedSocket::awaitsReading() const {
    if (requestRead_ || state() != ConnectedState) return false;
    if (bytesAvailable() > 0) return true;
    // What the system holds is read only when the server's loop comes to it.
    int unread = 0;
    return ::ioctl(int(socketDescriptor()), FIONREAD, &unread) == 0 && unread > 0;
}

QByteArray ServedSocket::take() {
    // As many bytes as came: readAll() would take a buffer of kilobytes for each trickled byte.
    return read(bytesAvailable());
}

void ServedSocket::requestRead() {
    if (requestRead_) return;
    requestRead_ = true;
    lastHeard_ = answerStart_ = clock_.elapsed();
    // Across a long link (a satellite's, a crowded mobile one's) the first acknowledgement comes
    // late however fast the client takes.
    answerRoundTrips_ = kGraceRoundTrips * roundTrip(socketDescriptor());
    answerGrace_ = std::max<qint64>(kGraceMilliseconds, answerRoundTrips_);
    // The earliest the answer can be cut: once behind and silent that long, or that far behind.
    setDeadline(answerStart_ + std::min(std::max(answerGrace_, qint64(limits_.idleMilliseconds)),
                                        answerGrace_ + limits_.answerMilliseconds));
}

void ServedSocket::send(const QByteArray& bytes) {
    // A client gone meanwhile (sending found it so) takes nothing more.
    if (bytes.isEmpty() || !isWritable()) return;
    sent_ += bytes.size();
    write(bytes);
    // To the system at once rather than on the next pass of the event loop: an answer that fits
    // its buffers is gone, and the connection closed, within the handler that made it.
    flush();
}

void ServedSocket::finish() {
    if (finishing_ || state() == UnconnectedState) return;
    finishing_ = true;
    flush();
    if (bytesToWrite() == 0) {
        closeSending();
        return;
    }
    connect(this, &QTcpSocket::bytesWritten, this, [this] {
        if (closedSending_ < 0 && bytesToWrite() == 0) closeSending();
    });
}

void ServedSocket::closeSending() {
    closedSending_ = clock_.elapsed();
    // The system sends what it holds, then the end; the client's close ends the connection.
    ::shutdown(int(socketDescriptor()), SHUT_WR);
    skip(bytesAvailable());
    connect(this, &QTcpSocket::readyRead, this, [this] { skip(bytesAvailable()); });
    setDeadline(closedSending_ + kLingerMilliseconds);
}

void ServedSocket::cut() {
    if (state() == UnconnectedState) return;
    // Closed with a reset: what is still queued is dropped, and the client is told.
    const linger reset{.l_onoff = 1, .l_linger = 0};
    ::setsockopt(int(socketDescriptor()), SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
    abort();
}

void ServedSocket::setDeadline(qint64 at) {
    deadline_.start(int(std::clamp<qint64>(at - clock_.elapsed(), 0, std::numeric_limits<int>::max())));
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
    if (closedSending_ >= 0) {
        if (now < closedSending_ + kLingerMilliseconds) {
            setDeadline(closedSending_ + kLingerMilliseconds);
            return;
        }
        // Nothing unread is left behind, so that closing is no reset of what is still on its way.
        skip(bytesAvailable());
        abort();
        return;
    }
    if (!requestRead_) {
        const qint64 silence = lastHeard_ + limits_.idleMilliseconds;
        const qint64 whole = limits_.requestMilliseconds;
        if (now >= std::min(silence, whole)) late();
        if (state() != UnconnectedState && !requestRead_) setDeadline(std::min(silence, whole));
        return;
    }
    // The answer: a client that keeps the minimum rate is never cut off, however long it is silent
    // or takes; one that has fallen behind is let go once silent that long, or that far behind.
    const qint64 keptUntil = pace(clock_.msecsSinceReference() + now).keptUntil - clock_.msecsSinceReference();
    const qint64 farBehind = keptUntil + limits_.answerMilliseconds;
    const qint64 silent = std::max(keptUntil, lastHeard_ + limits_.idleMilliseconds);
    if (now >= std::min(farBehind, silent)) {
        // Its place goes to others.
        emit letGo(LetGo::FellBehind);
        cut();
        return;
    }
    setDeadline(std::min(farBehind, silent));
}

void ServedSocket::late() {
    if (state() != UnconnectedState) abort();
}

}  // namespace ambrel::net
