#include "net/ServerSocket.h"

#include "platform/Application.h"

#include <QTcpSocket>

#include <algorithm>

namespace ambrel::net {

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

void ServerSocket::accept(qintptr descriptor) {
    QTcpSocket* connection = nullptr;
    if (connected_ < maximumSocketsConnected && addSocket_) {
        platform::runHandler([&] { connection = addSocket_(); });
    }
    if (connection == nullptr) {
        // Nobody serves this client: take the descriptor so that it is closed at once.
        QTcpSocket refused;
        refused.setSocketDescriptor(descriptor);
        refused.abort();
        return;
    }
    connection->setParent(this);
    if (!connection->setSocketDescriptor(descriptor)) {
        connection->deleteLater();
        return;
    }
    ++connected_;
    connect(connection, &QObject::destroyed, this, [this] { --connected_; });
    connect(connection, &QAbstractSocket::disconnected, connection, &QObject::deleteLater);
}

}  // namespace ambrel::net
