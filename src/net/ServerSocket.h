#pragma once

#include "platform/Result.h"

#include <QAbstractSocket>
#include <QByteArray>
#include <QElapsedTimer>
#include <QHash>
#include <QHostAddress>
#include <QObject>
#include <QTimer>

#include <functional>
#include <list>
#include <memory>
#include <optional>

class QSocketNotifier;
class QTcpServer;
class QTcpSocket;

namespace ambrel::net {

// A listening socket that hands every client to a connection object of its owner: for each new
// client it asks AddSocket for a socket, which then serves that client on its own. It listens only
// when asked; a port that cannot be opened raises Error, so that the owner can tell the operator.
//
// Its places: at most maximumSocketsConnected clients at a time, and fewer where the program's
// descriptors are short, so that all its servers full still leave the program descriptors for its
// databases and files; at most maximumSocketsPerAddress of one address. A closed connection frees
// its place at once. When every place is taken, the connection that has held its place longest
// (without finishing its request or its answer, or it would be gone) is closed for the newcomer, so
// that slow clients, from however many addresses, never keep a client that behaves out. When the
// system cannot accept a client (no descriptor left), the server says so once in the log and goes
// on accepting as soon as it can.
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
    // Descriptors kept for the rest of the program; the servers share the others equally.
    static constexpr int kDescriptorsKept = 256;

    // The owner's connection object for a new client, or nullptr to turn the client away. The
    // server keeps the object and deletes it when its client has gone.
    void onAddSocket(std::function<QTcpSocket*()> addSocket) { addSocket_ = std::move(addSocket); }
    // Asked first for each new client, with its address: the reply that turns it away (sent, then
    // the connection is closed, nothing it sends is read), or nothing to serve it. A refused client
    // gets no connection object.
    using PeerCheck = std::function<std::optional<QByteArray>(const QHostAddress& peer)>;
    void onCheckPeer(PeerCheck checkPeer) { checkPeer_ = std::move(checkPeer); }
    // The address a client is known by, from the peer address its socket reports (tests stand in
    // for other machines through it). Unset: that address itself.
    using PeerOf = std::function<QHostAddress(const QHostAddress& reported)>;
    void onPeerOf(PeerOf peerOf) { peerOf_ = std::move(peerOf); }

    platform::Status listen();
    void stopListening();
    bool isListening() const;
    quint16 listeningPort() const;  // the port in use while listening
    int connectedCount() const { return int(held_.size()); }
    int connectedFrom(const QHostAddress& peer) const;
    // The clients it holds at most now.
    int capacity() const;

signals:
    // The port could not be opened; the text says why.
    void Error(const QString& reason);

private:
    struct Held {
        QTcpSocket* socket;
        QHostAddress peer;
    };

    void accept(qintptr descriptor);
    void refuse(qintptr descriptor, const QByteArray& reply);
    // Frees the places of the address's clients that have closed without a word.
    void letGone(const QHostAddress& peer);
    // Closes the longest-held connection that no handler is using; false when there is none.
    bool makeRoom();
    // Frees the place of a connection whose client has gone (and deletes it), or that is going.
    void let(QTcpSocket* socket, bool deleteIt);
    // Takes the clients that wait, a few at a time.
    void acceptWaiting();
    void acceptFailed(int error);

    std::unique_ptr<QTcpServer> listener_;  // listens; its clients are taken by acceptWaiting()
    std::unique_ptr<QSocketNotifier> accepting_;
    std::function<QTcpSocket*()> addSocket_;
    PeerCheck checkPeer_;
    PeerOf peerOf_;
    std::list<Held> held_;  // oldest first
    QHash<QTcpSocket*, std::list<Held>::iterator> places_;
    QHash<QHostAddress, int> perAddress_;
    QTimer acceptAgain_;
    bool acceptFailing_ = false;
    bool failureLogged_ = false;
    QElapsedTimer lastFailureLine_;
};

}  // namespace ambrel::net
