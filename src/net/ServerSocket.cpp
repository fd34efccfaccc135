#include "net/ServerSocket.h"

#include "net/AllowedPeers.h"
#include "net/CountedLine.h"
#include "net/DescriptorBudget.h"
#include "net/ServedSocket.h"
#include "net/TurnedAway.h"
#include "platform/Application.h"

#include <QLoggingCategory>
#include <QNetworkInterface>
#include <QSocketNotifier>
#include <QTcpServer>
#include <QTcpSocket>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

namespace ambrel::net {

namespace {

Q_LOGGING_CATEGORY(lcServer, "ambrel.net")

// Clients taken at one time before other events run; fewer when every place is taken, since a
// newcomer may then close a connection, and the clients held must be read meanwhile. Not too few:
// a crowd that reconnects as fast as it is turned away fills the system's queue, and a client that
// behaves waits behind all of it.
constexpr int kAcceptsAtATime = 128;
constexpr int kAcceptsAtATimeWhenFull = 64;
// Clients that may wait in the system's queue.
constexpr int kBacklog = 4096;
// How soon a server that could not accept tries again, and how often it says so at most.
constexpr int kAcceptAgainMilliseconds = 250;
constexpr int kFailureLineMilliseconds = 60000;

// Connections whose pace is within this factor of the slowest go alike: among them the peer that
// holds the most gives up a place.
constexpr double kAlikePace = 2;

// The counted lines of clients let go, by ServedSocket::LetGo: "let 3 clients go that fell below
// the minimum rate".
struct LetGoLine {
    const char* one;
    const char* several;
    const char* text;  // %1: the count and its noun
};
constexpr LetGoLine kLetGoLines[] = {
    {"client", "clients", "let %1 go that fell below the minimum rate"},
    {"request", "requests", "refused %1 longer than it takes"},
};

QHostAddress socketPeer(qintptr descriptor) {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (::getpeername(static_cast<int>(descriptor), reinterpret_cast<sockaddr*>(&address), &length) != 0) return {};
    QHostAddress peer(reinterpret_cast<const sockaddr*>(&address));
    // Qt leaves the scope out: a link-local peer is told apart by the link it came on.
    if (address.ss_family == AF_INET6) {
        if (const auto scope = reinterpret_cast<const sockaddr_in6*>(&address)->sin6_scope_id; scope != 0) {
            const QString link = QNetworkInterface::interfaceNameFromIndex(int(scope));
            peer.setScopeId(link.isEmpty() ? QString::number(scope) : link);
        }
    }
    return peer;
}

}  // namespace

ServerSocket::ServerSocket(QObject* parent, std::shared_ptr<DescriptorBudget> budget)
    : QObject(parent),
      budget_(budget ? std::move(budget) : std::make_shared<DescriptorBudget>()),
      listener_(std::make_unique<QTcpServer>()),
      turnedAway_(std::make_unique<TurnedAway>(*budget_)) {
    budget_->join();
    acceptAgain_.setSingleShot(true);
    acceptAgain_.setInterval(kAcceptAgainMilliseconds);
    connect(&acceptAgain_, &QTimer::timeout, this, [this] {
        if (accepting_) accepting_->setEnabled(true);
    });
}

ServerSocket::~ServerSocket() {
    budget_->leave();
    budget_->hold(-int(held_.size()));
    // The connections go with the server; none of them may call back into it on the way.
    for (const Held& held : held_) QObject::disconnect(held.socket, nullptr, this, nullptr);
}

platform::Status ServerSocket::listen() {
    if (listener_->isListening()) return platform::Status::success();
    if (port < 0 || port > 65535) {
        const QString reason = QStringLiteral("Port %1 is not a valid port number.").arg(port);
        emit Error(reason);
        return platform::Status::failure(reason);
    }
    // Clients that arrive together (a crowd among them) wait in the system's queue instead of being
    // dropped and retried seconds later; the system caps it (somaxconn).
    listener_->setListenBacklogSize(std::max(kBacklog, maximumSocketsConnected));
    if (!listener_->listen(QHostAddress::Any, static_cast<quint16>(port))) {
        const QString reason = listener_->errorString();
        emit Error(reason);
        return platform::Status::failure(reason);
    }
    // The clients are taken here, a few at a time: Qt's own loop takes every waiting client before
    // anything else runs, and clients that reconnect as fast as they are turned away would keep it
    // there, with the clients it holds never read.
    listened_ = listener_->serverPort();
    listener_->pauseAccepting();
    accepting_ = std::make_unique<QSocketNotifier>(listener_->socketDescriptor(), QSocketNotifier::Read);
    connect(accepting_.get(), &QSocketNotifier::activated, this, &ServerSocket::acceptWaiting);
    return platform::Status::success();
}

void ServerSocket::stopListening() {
    acceptAgain_.stop();
    accepting_.reset();
    listener_->close();
}

void ServerSocket::acceptWaiting() {
    const int listening = int(listener_->socketDescriptor());
    const int atATime = connectedCount() >= capacity() ? kAcceptsAtATimeWhenFull : kAcceptsAtATime;
    for (int taken = 0; taken < atATime; ++taken) {
        // Not blocking from the start, so that making its socket cannot fail on the way and close it.
        const int descriptor = ::accept4(listening, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (descriptor < 0) {
            const int error = errno;
            if (error == EINTR || error == ECONNABORTED) continue;
            if (error != EAGAIN && error != EWOULDBLOCK) acceptFailed(error);
            return;
        }
        if (acceptFailing_) {
            acceptFailing_ = false;
            if (std::exchange(failureLogged_, false))
                qCInfo(lcServer).noquote()
                    << QStringLiteral("Port %1: accepting connections again").arg(listeningPort());
        }
        accept(descriptor);
        // A handler on the way may have stopped the server.
        if (!accepting_ || int(listener_->socketDescriptor()) != listening) return;
    }
}

bool ServerSocket::isListening() const { return listener_->isListening(); }

quint16 ServerSocket::listeningPort() const { return listener_->isListening() ? listener_->serverPort() : 0; }

int ServerSocket::connectedFrom(const QHostAddress& peer) const { return perAddress_.value(peerNetwork(peer)); }

int ServerSocket::capacity() const {
    // The clients turned away hold descriptors of the same share while they take their reply.
    const qint64 share = budget_->share() - TurnedAway::kKept;
    return int(std::clamp<qint64>(share, 0, maximumSocketsConnected));
}

int ServerSocket::turnedAwayCount() const { return turnedAway_->kept(); }

void ServerSocket::accept(int descriptor) {
    const QHostAddress peer = plainAddress(socketPeer(descriptor));
    if (checkPeer_) {
        std::optional<QByteArray> refusal;
        platform::runHandler([&] { refusal = checkPeer_(peer); });
        if (refusal) {
            turnedAway_->turnAway(descriptor, *refusal);
            return;
        }
    }
    const QHostAddress network = peerNetwork(peer);
    if (!addSocket_) {
        turnedAway_->turnAway(descriptor, {});
        return;
    }
    if (!placeFor(network)) {
        turnedAway_->turnAway(descriptor, busyReply);
        return;
    }
    QTcpSocket* connection = nullptr;
    platform::runHandler([&] { connection = addSocket_(); });
    if (connection == nullptr) {
        turnedAway_->turnAway(descriptor, {});
        return;
    }
    // The answer waits in the connection rather than in the system's queue, which would hold
    // megabytes of it for a slow client and tell nothing of what the client takes.
    const int unsent = kUnsentBytes;
    if (::setsockopt(descriptor, IPPROTO_TCP, TCP_NOTSENT_LOWAT, &unsent, sizeof unsent) != 0 &&
        !std::exchange(unboundedLogged_, true)) {
        // The pace stays right (what the client acknowledged is asked of the system), but a slow
        // client's answer may then lie in the system's queue, megabytes of it.
        qCWarning(lcServer).noquote()
            << QStringLiteral(
                   "Port %1: the system does not bound what waits unsent of an answer (%2); the system may "
                   "queue more of it for a slow client")
                   .arg(listeningPort())
                   .arg(QString::fromLocal8Bit(std::strerror(errno)));
    }
    connection->setParent(this);
    if (!connection->setSocketDescriptor(descriptor)) {
        ::close(descriptor);
        connection->deleteLater();
        return;
    }
    hold(connection, network);
}

bool ServerSocket::placeFor(const QHostAddress& peer) {
    if (perAddress_.value(peer) >= maximumSocketsPerAddress) letGone(peer);
    if (perAddress_.value(peer) >= maximumSocketsPerAddress) return false;
    // The places may have shrunk since the last client (the program holds more descriptors now):
    // as many go as needed.
    while (connectedCount() >= capacity()) {
        if (!makeRoom(peer)) return false;
    }
    return true;
}

void ServerSocket::hold(QTcpSocket* socket, const QHostAddress& peer) {
    auto* served = qobject_cast<ServedSocket*>(socket);
    places_.insert(socket, held_.insert(held_.end(), {socket, peer, served, ServedSocket::monotonicNow()}));
    ++perAddress_[peer];
    budget_->hold(1);
    if (served != nullptr) connect(served, &ServedSocket::letGo, this, &ServerSocket::countLetGo);
    // The place is free the moment the client is gone, not when the object goes later.
    connect(socket, &QAbstractSocket::stateChanged, this, [this, socket](QAbstractSocket::SocketState state) {
        if (state == QAbstractSocket::UnconnectedState) let(socket, true);
    });
    connect(socket, &QObject::destroyed, this, [this, socket] { let(socket, false); });
}

void ServerSocket::letGone(const QHostAddress& peer) {
    // A client that has closed before it sent anything, or after it took its answer, may not have
    // been seen to go yet: the event that tells of it waits behind the newcomers. Its place is free
    // all the same.
    std::vector<QTcpSocket*> gone;
    for (const Held& held : held_) {
        if (held.peer != peer) continue;
        const bool mayBeGone = held.served != nullptr ? !held.served->heardFrom() || held.served->lingers()
                                                      : held.socket->bytesAvailable() == 0;
        if (!mayBeGone) continue;
        char byte = 0;
        if (::recv(int(held.socket->socketDescriptor()), &byte, 1, MSG_PEEK | MSG_DONTWAIT) == 0)
            gone.push_back(held.socket);
    }
    for (QTcpSocket* socket : gone) socket->abort();
}

bool ServerSocket::makeRoom(const QHostAddress& peer) {
    const qint64 now = ServedSocket::monotonicNow();
    // A connection whose request has come and waits to be read is passed over while another may go:
    // under a crowd the server takes newcomers before it reads what came, and that wait is its own,
    // not the client's. Only when nothing else may go does one of them, so that a new peer still
    // always gets a place.
    Victim closing = victim(peer, now, true);
    if (closing.held == nullptr && closing.passedOver) closing = victim(peer, now, false);
    if (closing.held == nullptr) return false;
    // Closing frees its place at once (let()).
    if (closing.held->served != nullptr) {
        closing.held->served->cut();
    } else {
        closing.held->socket->abort();
    }
    return true;
}

ServerSocket::Victim ServerSocket::victim(const QHostAddress& peer, qint64 now, bool passingOverWaiting) const {
    // A socket that keeps no pace of its own is behind from its start.
    const auto paceOf = [now](const Held& held) {
        return held.served != nullptr ? held.served->pace(now)
                                      : ServedSocket::Pace{.keptUntil = held.since, .countedFrom = held.since};
    };
    const auto mayClose = [](const Held& held) { return held.served == nullptr || !held.served->busy(); };
    // Asked only where a connection would be chosen, since it asks the system what waits unread.
    Victim chosen;
    const auto passOver = [&](const Held& held) {
        if (!passingOverWaiting || held.served == nullptr || !held.served->awaitsReading()) return false;
        chosen.passedOver = true;
        return true;
    };
    struct Open {
        const Held* held;
        double pace;  // seconds of the minimum rate earned for each second it has been counted
    };
    std::vector<Open> open;
    open.reserve(held_.size());
    // A connection whose answer has gone only waits for its client to close: it weighs against no
    // peer (a browser's, whose next request comes meanwhile).
    QHash<QHostAddress, int> gone;
    // The connection behind the minimum rate for longest goes first, for anyone.
    qint64 closingKept = now;
    double slowest = std::numeric_limits<double>::infinity();
    double peersSlowest = slowest;
    for (const Held& held : held_) {
        const bool lingers = held.served != nullptr && held.served->lingers();
        if (lingers) ++gone[held.peer];
        const ServedSocket::Pace kept = paceOf(held);
        // An answer is not compared before its client could have acknowledged any of it, nor once
        // it has gone.
        const bool judged = !lingers && now >= kept.countedFrom;
        const double pace =
            double(kept.keptUntil - kept.countedFrom) / double(std::max<qint64>(1, now - kept.countedFrom));
        const bool answering = held.served == nullptr || held.served->requestWasRead();
        // How fast a peer goes its answers say: a request may still be on its way, or wait for the
        // server to read it.
        if (held.peer == peer && judged && answering) peersSlowest = std::min(peersSlowest, pace);
        if (!mayClose(held)) continue;
        if (kept.keptUntil < closingKept && !passOver(held)) {
            chosen.held = &held;
            closingKept = kept.keptUntil;
        }
        if (!judged) continue;
        open.push_back({&held, pace});
        if (pace < slowest && !passOver(held)) slowest = pace;
    }
    if (chosen.held != nullptr) return chosen;
    // Else one of the slowest: of the peer holding the most, to a newcomer whose peer holds fewer,
    // or whose every answer goes faster (a browser taking several answers at once).
    const auto holding = [&](const QHostAddress& network) { return perAddress_.value(network) - gone.value(network); };
    const int holds = holding(peer);
    const bool peerGoesFaster = peersSlowest >= kAlikePace * slowest;
    int closingHolds = 0;
    double closingPace = 0;
    for (const Open& candidate : open) {
        if (candidate.pace >= kAlikePace * slowest) continue;
        const int theirs = holding(candidate.held->peer);
        if (theirs <= holds && !peerGoesFaster) continue;
        const bool slower =
            chosen.held == nullptr || theirs > closingHolds || (theirs == closingHolds && candidate.pace < closingPace);
        if (slower && !passOver(*candidate.held)) {
            chosen.held = candidate.held;
            closingHolds = theirs;
            closingPace = candidate.pace;
        }
    }
    return chosen;
}

void ServerSocket::let(QTcpSocket* socket, bool deleteIt) {
    const auto place = places_.constFind(socket);
    if (place == places_.cend()) return;
    const QHostAddress peer = (*place)->peer;
    held_.erase(*place);
    places_.erase(place);
    budget_->hold(-1);
    if (--perAddress_[peer] <= 0) perAddress_.remove(peer);
    QObject::disconnect(socket, nullptr, this, nullptr);
    if (!deleteIt) return;
    // A connection is not deleted while one of its handlers runs.
    if (auto* served = qobject_cast<ServedSocket*>(socket)) {
        served->release();
    } else {
        socket->deleteLater();
    }
}

void ServerSocket::acceptFailed(int error) {
    // Out of descriptors, typically: the client waits in the system's queue until one is free, and
    // the server tries again a moment later (the waiting client would wake it at once). A server
    // that gets a descriptor now and then, and fails again, says so once a minute at most.
    if (accepting_) accepting_->setEnabled(false);
    acceptAgain_.start();
    if (acceptFailing_) return;
    acceptFailing_ = true;
    if (lastFailureLine_.isValid() && !lastFailureLine_.hasExpired(kFailureLineMilliseconds)) return;
    lastFailureLine_.start();
    failureLogged_ = true;
    qCWarning(lcServer).noquote()
        << QStringLiteral("Port %1: a new connection cannot be accepted (%2); accepting again as soon as it can be")
               .arg(listeningPort())
               .arg(QString::fromLocal8Bit(std::strerror(error)));
}

void ServerSocket::countLetGo(ServedSocket::LetGo why) {
    const auto index = size_t(why);
    std::unique_ptr<CountedLine>& line = letGoLines_.at(index);
    if (!line) {
        const LetGoLine& words = kLetGoLines[index];
        line = std::make_unique<CountedLine>(
            [this, &words](int count) {
                const QString counted =
                    QString::number(count) + u' ' + QString::fromLatin1(count == 1 ? words.one : words.several);
                qCWarning(lcServer).noquote()
                    << QStringLiteral("Port %1: ").arg(listened_) + QString::fromLatin1(words.text).arg(counted);
            },
            lineMilliseconds);
    }
    line->count();
}

}  // namespace ambrel::net
