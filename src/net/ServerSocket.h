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

class ServedSocket;

// A listening socket that hands every client to a connection object of its owner: for each new
// client it asks AddSocket for a socket, which then serves that client on its own. It listens only
// when asked; a port that cannot be opened raises Error, so that the owner can tell the operator.
//
// Its places: at most maximumSocketsConnected clients at a time, and fewer where the program's
// descriptors are short; at most maximumSocketsPerAddress of one address. Every place is one
// descriptor (the connection's socket; a connection holds no file between two sends), and a client
// turned away with a reply holds a place until the reply has gone. The servers together never take
// the descriptors that the rest of the program holds, nor the reserve kept free beside them, so that
// a window, a dialog, a database, a print queue listing or a picture can always be opened whatever
// peers do. A closed connection frees its place at once. When every place is taken, the connection
// that has kept least to the minimum rate, for longest, is closed for the newcomer (one turned away
// first, then the silent and the trickling, never one whose handler runs or whose client takes its
// answer at the minimum rate or faster), so that slow clients, from however many addresses, never
// keep a client that behaves out. When the system cannot accept a client (no descriptor left),
// the server says so once in the log and goes on accepting as soon as it can.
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
    // Descriptors kept free for the rest of the program beside those it holds (a quarter of a
    // smaller limit); the servers share what is left equally.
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
        ServedSocket* served;  // the same socket when it keeps its own pace, else nullptr
        bool refused;          // turned away, its reply on the way
        qint64 since;          // accepted, on the monotonic clock
    };

    void accept(int descriptor);
    // Closes the descriptor, or hands it to a socket that sends the reply and holds a place until the
    // reply has gone.
    void refuse(int descriptor, const QHostAddress& peer, const QByteArray& reply);
    // Whether the address may have one more place, and one is free or can be made.
    bool placeFor(const QHostAddress& peer);
    // Holds the socket's place until it closes.
    void hold(QTcpSocket* socket, const QHostAddress& peer, bool refused);
    // Frees the places of the address's clients that have closed without a word.
    void letGone(const QHostAddress& peer);
    // Closes the connection that has kept least to the minimum rate for longest, among those that
    // may be closed; false when there is none.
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
