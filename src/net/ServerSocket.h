#pragma once

#include "platform/Result.h"

#include <QObject>
#include <QPointer>
#include <QTcpServer>

#include <functional>
#include <memory>

class QTcpSocket;

namespace ambrel::net {

// A listening socket that hands every client to a connection object of its owner: for each new
// client it asks AddSocket for a socket, which then serves that client on its own. It listens only
// when asked; a port that cannot be opened raises Error, so that the owner can tell the operator.
class ServerSocket : public QObject {
    Q_OBJECT

public:
    explicit ServerSocket(QObject* parent = nullptr);
    ~ServerSocket() override;

    int port = 0;  // 0 lets the system choose (tests)
    int minimumSocketsAvailable = 1;
    int maximumSocketsConnected = 1000;

    // The owner's connection object for a new client, or nullptr to turn the client away. The
    // server keeps the object and deletes it when its client has gone.
    void onAddSocket(std::function<QTcpSocket*()> addSocket) { addSocket_ = std::move(addSocket); }

    platform::Status listen();
    void stopListening();
    bool isListening() const;
    quint16 listeningPort() const;  // the port in use while listening
    int connectedCount() const { return connected_; }

signals:
    // The port could not be opened; the text says why.
    void Error(const QString& reason);

private:
    class Listener;
    void accept(qintptr descriptor);

    std::unique_ptr<Listener> listener_;
    std::function<QTcpSocket*()> addSocket_;
    int connected_ = 0;
};

}  // namespace ambrel::net
