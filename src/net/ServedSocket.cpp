#include "net/ServedSocket.h"

#include "platform/Application.h"

#include <algorithm>
#include <limits>

namespace ambrel::net {

namespace {

constexpr int kBusyRetryMilliseconds = 1000;

}  // namespace

ServedSocket::ServedSocket(const Limits& limits, QObject* parent) : QTcpSocket(parent), limits_(limits) {
    idle_.setSingleShot(true);
    idle_.setInterval(limits_.idleMilliseconds);
    connect(&idle_, &QTimer::timeout, this, [this] { unlessBusy(idle_, [this] { late(); }); });
    // Silence is counted from the connection, so that a client that never sends is let go too;
    // while reading, every arrival restarts it, while answering every byte the client takes.
    idle_.start();
    connect(this, &QTcpSocket::readyRead, this, [this] {
        heardFrom_ = true;
        if (!requestRead_) idle_.start();
    });
    connect(this, &QTcpSocket::bytesWritten, &idle_, qOverload<>(&QTimer::start));
    // Bytes that keep coming slowly restart the idle timer but not this one.
    requestDeadline_.setSingleShot(true);
    connect(&requestDeadline_, &QTimer::timeout, this, [this] { unlessBusy(requestDeadline_, [this] { late(); }); });
    requestDeadline_.start(limits_.requestMilliseconds);
    answerDeadline_.setSingleShot(true);
    // The client takes the answer more slowly than the minimum rate: its place goes to others.
    connect(&answerDeadline_, &QTimer::timeout, this, [this] {
        unlessBusy(answerDeadline_, [this] {
            if (state() != UnconnectedState) abort();
        });
    });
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

void ServedSocket::requestRead() {
    if (requestRead_) return;
    requestRead_ = true;
    requestDeadline_.stop();
    idle_.start();
    answering_.start();
    answerAllowance_ = limits_.answerMilliseconds;
    answerDeadline_.start(limits_.answerMilliseconds);
}

void ServedSocket::send(const QByteArray& bytes) {
    if (bytes.isEmpty()) return;
    if (requestRead_ && limits_.answerBytesPerSecond > 0) {
        answerAllowance_ += bytes.size() * 1000 / limits_.answerBytesPerSecond;
        answerDeadline_.start(
            int(std::clamp<qint64>(answerAllowance_ - answering_.elapsed(), 0, std::numeric_limits<int>::max())));
    }
    write(bytes);
    // To the system at once rather than on the next pass of the event loop: an answer that fits
    // its buffers is gone, and the connection closed, within the handler that made it.
    flush();
}

void ServedSocket::late() {
    if (state() != UnconnectedState) abort();
}

void ServedSocket::unlessBusy(QTimer& timer, const std::function<void()>& expired) {
    // A handler that waits (a booking pumping events) is not cut off under itself; its answer's
    // limits apply once it returns.
    if (busy()) {
        timer.start(kBusyRetryMilliseconds);
        return;
    }
    expired();
}

}  // namespace ambrel::net
