#include "net/TurnedAway.h"

#include "net/DescriptorBudget.h"
#include "net/ServedSocket.h"

#include <QElapsedTimer>
#include <QSocketNotifier>

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace ambrel::net {

namespace {

// Reads what the client has sent and drops it: a socket closed with bytes unread ends with a
// reset, which may take the reply with it. False once the client has closed its side or gone.
bool drain(int descriptor) {
    char scratch[4096];
    // A client that goes on sending is not read for ever.
    for (int reads = 0; reads < 16; ++reads) {
        const ssize_t got = ::recv(descriptor, scratch, sizeof scratch, MSG_DONTWAIT);
        if (got > 0) continue;
        if (got < 0 && errno == EINTR) continue;
        return got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
    }
    return true;
}

}  // namespace

TurnedAway::TurnedAway(DescriptorBudget& budget, QObject* parent) : QObject(parent), budget_(budget) {
    expiry_.setInterval(250);
    connect(&expiry_, &QTimer::timeout, this, &TurnedAway::expire);
}

TurnedAway::~TurnedAway() {
    while (!kept_.empty()) close(kept_.begin());
}

void TurnedAway::turnAway(int descriptor, const QByteArray& reply) {
    const bool open = drain(descriptor);
    if (open && !reply.isEmpty()) {
        // A few hundred bytes fit the socket's buffer whole; the client gets what went.
        (void)::send(descriptor, reply.constData(), size_t(reply.size()), MSG_DONTWAIT | MSG_NOSIGNAL);
    }
    ::shutdown(descriptor, SHUT_WR);
    if (!open || int(kept_.size()) >= kKept) {
        ::close(descriptor);
        return;
    }
    budget_.hold(1);
    auto kept = kept_.insert(kept_.end(), {descriptor, new QSocketNotifier(descriptor, QSocketNotifier::Read, this),
                                           ServedSocket::monotonicNow() + kKeptMilliseconds});
    connect(kept->readable, &QSocketNotifier::activated, this, [this, kept] { drainOrClose(kept); });
    if (!expiry_.isActive()) expiry_.start();
}

void TurnedAway::drainOrClose(std::list<Kept>::iterator kept) {
    if (!drain(kept->descriptor)) close(kept);
}

void TurnedAway::close(std::list<Kept>::iterator kept) {
    // It may be the notifier whose signal runs now.
    kept->readable->setEnabled(false);
    kept->readable->deleteLater();
    ::close(kept->descriptor);
    budget_.hold(-1);
    kept_.erase(kept);
    if (kept_.empty()) expiry_.stop();
}

void TurnedAway::expire() {
    const qint64 now = ServedSocket::monotonicNow();
    for (auto kept = kept_.begin(); kept != kept_.end();) {
        const auto next = std::next(kept);
        if (now >= kept->until) close(kept);
        kept = next;
    }
}

}  // namespace ambrel::net
