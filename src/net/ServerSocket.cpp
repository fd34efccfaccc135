#include "net/ServerSocket.h"

#include "net/AllowedPeers.h"
#include "platform/Application.h"

#include <QTcpSocket>
#include <QTimer>

#include <sys/socket.h>

#include <algorithm>

namespace ambrel::net {

namespace {

// A refused client that does not take its reply is not waited for longer.
constexpr int kRefusalMilliseconds = 5000;

QHostAddress peerOf(qintptr descriptor) {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (::getpeername(static_cast<int>(descriptor), reinterpret_cast<sockaddr*>(&address), &length) != 0) return {};
    return plainAddress(QHostAddress(reinterpret_cast<const sockaddr*>(&address)));
}

}  // namespace

// The accepting end; it passes each new client's descriptor to the server socket.
class ServerSocket::Listener : public QTcpServer {
public:
    explicit Listener(ServerSocket& owner) : owner_(owner) {}

protected:
    void incomingConnection(qintptr descriptor) override { owner_.accept(descriptor); }

private:
    ServerSocket& owner_;
};

ServerSocket::ServerSocket(QObject* parent) : QObject(parent), listener_(std::make_unique<Listener>(*this)) {}

ServerSocket::~ServerSocket() = default;

platform::Status ServerSocket::listen() {
    if (listener_->isListening()) return platform::Status::success();
    if (port < 0 || port > 65535) {
        const QString reason = QStringLiteral("Port %1 is not a valid port number.").arg(port);
        emit Error(reason);
        return platform::Status::failure(reason);
    }
    // Clients that arrive together wait in the system's queue instead of being dropped and retried
    // seconds later.
    listener_->setListenBacklogSize(std::max(50, maximumSocketsConnected));
    if (!listener_->listen(QHostAddress::Any, static_cast<quint16>(port))) {
        const QString reason = listener_->errorString();
        emit Error(reason);
        return platform::Status::failure(reason);
    }
    return platform::Status::success();
}

void ServerSocket::stopListening() { listener_->close(); }

bool ServerSocket::isListening() const { return listener_->isListening(); }

quint16 ServerSocket::listeningPort() const { return listener_->isListening() ? listener_->serverPort() : 0; }

int ServerSocket::connectedFrom(const QHostAddress& peer) const { return perAddress_.value(plainAddress(peer)); }

void ServerSocket::accept(qintptr descriptor) {
    const QHostAddress peer = peerOf(descriptor);
    if (checkPeer_) {
        std::optional<QByteArray> refusal;
        platform::runHandler([&] { refusal = checkPeer_(peer); });
        if (refusal) {
            refuse(descriptor, *refusal);
            return;
        }
    }
    QTcpSocket* connection = nullptr;
    if (connected_ < maximumSocketsConnected && perAddress_.value(peer) < maximumSocketsPerAddress && addSocket_) {
        platform::runHandler([&] { connection = addSocket_(); });
    }
    if (connection == nullptr) {
        refuse(descriptor, {});
        return;
    }
    connection->setParent(this);
    if (!connection->setSocketDescriptor(descriptor)) {
        connection->deleteLater();
        return;
    }
    ++connected_;
    ++perAddress_[peer];
    connect(connection, &QObject::destroyed, this, [this, peer] {
        --connected_;
        if (--perAddress_[peer] <= 0) perAddress_.remove(peer);
    });
    connect(connection, &QAbstractSocket::disconnected, connection, &QObject::deleteLater);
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
