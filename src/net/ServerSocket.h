#pragma once

#include "platform/Result.h"

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QTcpServer>

#include <functional>
#include <memory>
#include <optional>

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
    // Clients of one address beyond this are turned away, so that one peer (a slow or hostile one)
    // never holds every connection and the others still get in.
    int maximumSocketsPerAddress = 32;

    // The owner's connection object for a new client, or nullptr to turn the client away. The
    // server keeps the object and deletes it when its client has gone.
    void onAddSocket(std::function<QTcpSocket*()> addSocket) { addSocket_ = std::move(addSocket); }
    // Asked first for each new client, with its address: the reply that turns it away (sent, then
    // the connection is closed, nothing it sends is read), or nothing to serve it. A refused client
    // gets no connection object.
    using PeerCheck = std::function<std::optional<QByteArray>(const QHostAddress& peer)>;
    void onCheckPeer(PeerCheck checkPeer) { checkPeer_ = std::move(checkPeer); }

    platform::Status listen();
    void stopListening();
    bool isListening() const;
    quint16 listeningPort() const;  // the port in use while listening
    int connectedCount() const { return connected_; }
    int connectedFrom(const QHostAddress& peer) const;

signals:
    // The port could not be opened; the text says why.
    void Error(const QString& reason);

private:
    class Listener;
    void accept(qintptr descriptor);
    void refuse(qintptr descriptor, const QByteArray& reply);

    std::unique_ptr<Listener> listener_;
    std::function<QTcpSocket*()> addSocket_;
    PeerCheck checkPeer_;
    int connected_ = 0;
    QHash<QHostAddress, int> perAddress_;
};

}  // namespace ambrel::net
