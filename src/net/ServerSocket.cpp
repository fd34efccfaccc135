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
#include <utility>
#include <vector>

namespace ambrel::net {

namespace {

Q_LOGGING_CATEGORY(lcServer, "ambrel.net")

// A refused client that does not take its reply is not waited for longer.
constexpr int kRefusalMilliseconds = 5000;
// Clients taken at one time before other events run.
constexpr int kAcceptsAtATime = 128;
// Clients that may wait in the system's queue.
constexpr int kBacklog = 4096;
// How soon a server that could not accept tries again, and how often it says so at most.
constexpr int kAcceptAgainMilliseconds = 250;
constexpr int kFailureLineMilliseconds = 60000;

// The servers alive, which share the descriptors that the program can spare.
int gServers = 0;

QHostAddress socketPeer(qintptr descriptor) {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (::getpeername(static_cast<int>(descriptor), reinterpret_cast<sockaddr*>(&address), &length) != 0) return {};
    return QHostAddress(reinterpret_cast<const sockaddr*>(&address));
}

}  // namespace

ServerSocket::ServerSocket(QObject* parent) : QObject(parent), listener_(std::make_unique<QTcpServer>()) {
    ++gServers;
    acceptAgain_.setSingleShot(true);
    acceptAgain_.setInterval(kAcceptAgainMilliseconds);
    connect(&acceptAgain_, &QTimer::timeout, this, [this] {
        if (accepting_) accepting_->setEnabled(true);
    });
}

ServerSocket::~ServerSocket() {
    --gServers;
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
    for (int taken = 0; taken < kAcceptsAtATime; ++taken) {
        const int descriptor = ::accept4(listening, nullptr, nullptr, SOCK_CLOEXEC);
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
    const qint64 spare = (openFilesLimit() - kDescriptorsKept) / std::max(1, gServers);
    return int(std::clamp<qint64>(spare, 1, maximumSocketsConnected));
}

void ServerSocket::accept(qintptr descriptor) {
    const QHostAddress reported = socketPeer(descriptor);
    const QHostAddress peer = plainAddress(peerOf_ ? peerOf_(reported) : reported);
    if (checkPeer_) {
        std::optional<QByteArray> refusal;
        platform::runHandler([&] { refusal = checkPeer_(peer); });
        if (refusal) {
            refuse(descriptor, *refusal);
            return;
        }
    }
    if (perAddress_.value(peer) >= maximumSocketsPerAddress) letGone(peer);
    if (!addSocket_ || perAddress_.value(peer) >= maximumSocketsPerAddress ||
        (connectedCount() >= capacity() && !makeRoom())) {
        refuse(descriptor, {});
        return;
    }
    QTcpSocket* connection = nullptr;
    platform::runHandler([&] { connection = addSocket_(); });
    if (connection == nullptr) {
        refuse(descriptor, {});
        return;
    }
    connection->setParent(this);
    if (!connection->setSocketDescriptor(descriptor)) {
        ::close(static_cast<int>(descriptor));
        connection->deleteLater();
        return;
    }
    places_.insert(connection, held_.insert(held_.end(), {connection, peer}));
    ++perAddress_[peer];
    // The place is free the moment the client is gone, not when the object goes later.
    connect(connection, &QAbstractSocket::stateChanged, this, [this, connection](QAbstractSocket::SocketState state) {
        if (state == QAbstractSocket::UnconnectedState) let(connection, true);
    });
    connect(connection, &QObject::destroyed, this, [this, connection] { let(connection, false); });
}

void ServerSocket::letGone(const QHostAddress& peer) {
    // A client that has closed before it sent anything may not have been seen to go yet: the event
    // that tells of it waits behind the newcomers. Its place is free all the same.
    std::vector<QTcpSocket*> gone;
    for (const Held& held : held_) {
        if (held.peer != peer) continue;
        const auto* served = qobject_cast<const ServedSocket*>(held.socket);
        if (served != nullptr ? served->heardFrom() : held.socket->bytesAvailable() > 0) continue;
        char byte = 0;
        if (::recv(int(held.socket->socketDescriptor()), &byte, 1, MSG_PEEK | MSG_DONTWAIT) == 0)
            gone.push_back(held.socket);
    }
    for (QTcpSocket* socket : gone) socket->abort();
}

bool ServerSocket::makeRoom() {
    for (const Held& held : held_) {
        QTcpSocket* oldest = held.socket;
        const auto* served = qobject_cast<const ServedSocket*>(oldest);
        if (served != nullptr && served->busy()) continue;
        // Closing frees its place at once (let()).
        oldest->abort();
        return true;
    }
    return false;
}

void ServerSocket::let(QTcpSocket* socket, bool deleteIt) {
    const auto place = places_.constFind(socket);
    if (place == places_.cend()) return;
    const QHostAddress peer = (*place)->peer;
    held_.erase(*place);
    places_.erase(place);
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

void ServerSocket::refuse(qintptr descriptor, const QByteArray& reply) {
    if (reply.isEmpty()) {
        // Nobody serves this client: take the descriptor so that it is closed at once.
        QTcpSocket refused;
        refused.setSocketDescriptor(descriptor);
        refused.abort();
        return;
    }
    auto* refused = new QTcpSocket(this);
    if (!refused->setSocketDescriptor(descriptor)) {
        delete refused;
        return;
    }
    // What the client sends is dropped unread.
    connect(refused, &QTcpSocket::readyRead, refused, [refused] { refused->readAll(); });
    connect(refused, &QAbstractSocket::disconnected, refused, &QObject::deleteLater);
    QTimer::singleShot(kRefusalMilliseconds, refused, [refused] {
        refused->abort();
        refused->deleteLater();
    });
    refused->write(reply);
    refused->disconnectFromHost();
}

}  // namespace ambrel::net
