#include "net/ServerSocket.h"

#include "net/AllowedPeers.h"
#include "net/OpenFiles.h"
#include "net/ServedSocket.h"
#include "platform/Application.h"

#include <QLoggingCategory>
#include <QSocketNotifier>
#include <QTcpServer>
#include <QTcpSocket>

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

// A refused client that does not take its reply is not waited for longer.
constexpr int kRefusalMilliseconds = 5000;
// Clients taken at one time before other events run; fewer when every place is taken, since each
// newcomer then closes a connection, and one whose request has come must be read before it is the
// one that has waited longest.
constexpr int kAcceptsAtATime = 128;
constexpr int kAcceptsAtATimeWhenFull = 16;
// Clients that may wait in the system's queue.
constexpr int kBacklog = 4096;
// How soon a server that could not accept tries again, and how often it says so at most.
constexpr int kAcceptAgainMilliseconds = 250;
constexpr int kFailureLineMilliseconds = 60000;

// How often at most the program's own descriptors are counted: a pass over them all.
constexpr int kCountMilliseconds = 100;
// Descriptors that a server takes besides its places (a file whose chunk is being read, the error
// page), and that the program may open between two counts.
constexpr int kDescriptorsBetweenCounts = 16;

// What the servers of the process hold between them, and what the rest of the program held when
// last counted: the servers share what the limit leaves beside that and the reserve.
struct Descriptors {
    int servers = 0;
    qint64 held = 0;
    qint64 others = 0;
    QElapsedTimer counted;

    qint64 spare() {
        const qint64 limit = openFilesLimit();
        if (!counted.isValid() || counted.hasExpired(kCountMilliseconds)) {
            others = std::max<qint64>(0, openFilesInUse() - held);
            counted.start();
        }
        const qint64 kept = std::min<qint64>(ServerSocket::kDescriptorsKept, limit / 4);
        return limit - kept - kDescriptorsBetweenCounts - others;
    }
};
Descriptors gDescriptors;

qint64 monotonicNow() {
    QElapsedTimer now;
    now.start();
    return now.msecsSinceReference();
}

QHostAddress socketPeer(qintptr descriptor) {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (::getpeername(static_cast<int>(descriptor), reinterpret_cast<sockaddr*>(&address), &length) != 0) return {};
    return QHostAddress(reinterpret_cast<const sockaddr*>(&address));
}

}  // namespace

ServerSocket::ServerSocket(QObject* parent) : QObject(parent), listener_(std::make_unique<QTcpServer>()) {
    ++gDescriptors.servers;
    acceptAgain_.setSingleShot(true);
    acceptAgain_.setInterval(kAcceptAgainMilliseconds);
    connect(&acceptAgain_, &QTimer::timeout, this, [this] {
        if (accepting_) accepting_->setEnabled(true);
    });
}

ServerSocket::~ServerSocket() {
    --gDescriptors.servers;
    gDescriptors.held -= qint64(held_.size());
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

int ServerSocket::connectedFrom(const QHostAddress& peer) const { return perAddress_.value(plainAddress(peer)); }

int ServerSocket::capacity() const {
    const qint64 share = gDescriptors.spare() / std::max(1, gDescriptors.servers);
    return int(std::clamp<qint64>(share, 0, maximumSocketsConnected));
}

void ServerSocket::accept(int descriptor) {
    const QHostAddress reported = socketPeer(descriptor);
    const QHostAddress peer = plainAddress(peerOf_ ? peerOf_(reported) : reported);
    if (checkPeer_) {
        std::optional<QByteArray> refusal;
        platform::runHandler([&] { refusal = checkPeer_(peer); });
        if (refusal) {
            refuse(descriptor, peer, *refusal);
            return;
        }
    }
    if (!addSocket_ || !placeFor(peer)) {
        refuse(descriptor, peer, {});
        return;
    }
    QTcpSocket* connection = nullptr;
    platform::runHandler([&] { connection = addSocket_(); });
    if (connection == nullptr) {
        refuse(descriptor, peer, {});
        return;
    }
    connection->setParent(this);
    if (!connection->setSocketDescriptor(descriptor)) {
        ::close(descriptor);
        connection->deleteLater();
        return;
    }
    hold(connection, peer, false);
}

bool ServerSocket::placeFor(const QHostAddress& peer) {
    if (perAddress_.value(peer) >= maximumSocketsPerAddress) letGone(peer);
    if (perAddress_.value(peer) >= maximumSocketsPerAddress) return false;
    // The places may have shrunk since the last client (the program holds more descriptors now):
    // as many go as needed.
    while (connectedCount() >= capacity()) {
        if (!makeRoom()) return false;
    }
    return true;
}

void ServerSocket::hold(QTcpSocket* socket, const QHostAddress& peer, bool refused) {
    auto* served = qobject_cast<ServedSocket*>(socket);
    places_.insert(socket, held_.insert(held_.end(), {socket, peer, served, refused, monotonicNow()}));
    ++perAddress_[peer];
    ++gDescriptors.held;
    // The place is free the moment the client is gone, not when the object goes later.
    connect(socket, &QAbstractSocket::stateChanged, this, [this, socket](QAbstractSocket::SocketState state) {
        if (state == QAbstractSocket::UnconnectedState) let(socket, true);
    });
    connect(socket, &QObject::destroyed, this, [this, socket] { let(socket, false); });
}

void ServerSocket::letGone(const QHostAddress& peer) {
    // A client that has closed before it sent anything may not have been seen to go yet: the event
    // that tells of it waits behind the newcomers. Its place is free all the same.
    std::vector<QTcpSocket*> gone;
    for (const Held& held : held_) {
        if (held.peer != peer) continue;
        if (held.served != nullptr ? held.served->heardFrom() : held.socket->bytesAvailable() > 0) continue;
        char byte = 0;
        if (::recv(int(held.socket->socketDescriptor()), &byte, 1, MSG_PEEK | MSG_DONTWAIT) == 0)
            gone.push_back(held.socket);
    }
    for (QTcpSocket* socket : gone) socket->abort();
}

bool ServerSocket::makeRoom() {
    const qint64 now = monotonicNow();
    const Held* first = nullptr;
    qint64 firstPace = 0;
    for (const Held& held : held_) {
        qint64 pace = held.since;
        if (held.refused) {
            // It only waits for its reply to be taken.
            pace = std::numeric_limits<qint64>::min();
        } else if (held.served != nullptr) {
            if (held.served->busy()) continue;
            pace = held.served->keptPaceUntil();
            // A client taking its answer at the minimum rate is never cut off for another.
            if (held.served->requestWasRead() && pace >= now) continue;
        }
        if (first == nullptr || pace < firstPace) {
            first = &held;
            firstPace = pace;
        }
    }
    if (first == nullptr) return false;
    // Closing frees its place at once (let()).
    first->socket->abort();
    return true;
}

void ServerSocket::let(QTcpSocket* socket, bool deleteIt) {
    const auto place = places_.constFind(socket);
    if (place == places_.cend()) return;
    const QHostAddress peer = (*place)->peer;
    held_.erase(*place);
    places_.erase(place);
    --gDescriptors.held;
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

void ServerSocket::refuse(int descriptor, const QHostAddress& peer, const QByteArray& reply) {
    // Nobody serves this client, and a reply waits for a place like any client.
    if (reply.isEmpty() || !placeFor(peer)) {
        ::close(descriptor);
        return;
    }
    auto* refused = new QTcpSocket(this);
    if (!refused->setSocketDescriptor(descriptor)) {
        ::close(descriptor);
        delete refused;
        return;
    }
    hold(refused, peer, true);
    // What the client sends is dropped unread.
    connect(refused, &QTcpSocket::readyRead, refused, [refused] { refused->readAll(); });
    QTimer::singleShot(kRefusalMilliseconds, refused, [refused] { refused->abort(); });
    refused->write(reply);
    refused->disconnectFromHost();
}

}  // namespace ambrel::net
