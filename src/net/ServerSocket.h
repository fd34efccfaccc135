#pragma once

#include "net/ServedSocket.h"
#include "platform/Result.h"

#include <QAbstractSocket>
#include <QByteArray>
#include <QElapsedTimer>
#include <QHash>
#include <QHostAddress>
#include <QObject>
#include <QTimer>

#include <array>
#include <functional>
#include <list>
#include <memory>
#include <optional>

class QSocketNotifier;
class QTcpServer;
class QTcpSocket;

namespace ambrel::net {

class CountedLine;
class DescriptorBudget;
class TurnedAway;

// A listening socket that hands every client to a connection object of its owner: for each new
// client it asks AddSocket for a socket, which then serves that client on its own. It listens only
// when asked; a port that cannot be opened raises Error, so that the owner can tell the operator.
//
// Its places: at most maximumSocketsConnected clients at a time, and fewer where the descriptors of
// its budget are short; at most maximumSocketsPerAddress of one peer (an IPv4 address, an IPv6
// /64). Every place is one descriptor (the connection's socket; a connection holds no file between
// two sends). A closed connection frees its place at once. When every place is taken, room is made
// for a newcomer: first by closing the connection that has been behind the minimum rate for
// longest (ServedSocket::pace); else by closing one of the slowest: of the connections whose pace
// (how far ahead of the minimum rate, for the time it has been counted) is within a factor of two
// of the slowest, the one least ahead of the peer holding the most, when that peer holds more
// places than the newcomer's or every answer of the newcomer's peer goes faster. An answer is compared only once
// its client could have acknowledged some of it (ServedSocket::Pace::countedFrom), and one that has
// gone and waits for its client to close weighs against no peer. So a connection taking its
// answer far above the minimum rate is never closed while a slower one is open, and no crowd, from
// however many addresses, keeps a new peer out. Never a connection whose handler runs; nor, while
// another may go, one whose request has come and waits to be read (its wait is the server's). A
// client that still cannot be placed, one over its peer's cap, and one the owner's check turns away
// are told so at once without a place (TurnedAway): the busy reply or the check's reply, and an
// ordinary close. When the system cannot accept a client (no descriptor left), the server says so
// once in the log and goes on accepting as soon as it can. Clients let go for falling below the
// minimum rate, or for a request longer than their connection takes, are counted in the log: the
// first at once, then a line a minute at most with the count of the rest.
class ServerSocket : public QObject {
    Q_OBJECT

public:
    // `budget`: the descriptors it shares with the program's other servers; none: a budget of the
    // process's own for this server alone.
    explicit ServerSocket(QObject* parent = nullptr, std::shared_ptr<DescriptorBudget> budget = {});
    ~ServerSocket() override;

    int port = 0;  // 0 lets the system choose (tests)
    int minimumSocketsAvailable = 1;
    int maximumSocketsConnected = 1000;
    // Clients of one peer beyond this are turned away, so that one peer (a slow or hostile one)
    // never holds every connection and the others still get in.
    int maximumSocketsPerAddress = 32;
    // What a client that cannot be placed is told before the close (empty: nothing).
    QByteArray busyReply;
    // Its counted log lines at most this often.
    int lineMilliseconds = 60000;
    // At most this much of each answer waits unsent in the system's queue; the rest waits in the
    // connection, so that what the client acknowledges is what it has taken.
    static constexpr int kUnsentBytes = 128 * 1024;

    // The owner's connection object for a new client, or nullptr to turn the client away. The
    // server keeps the object and deletes it when its client has gone.
    void onAddSocket(std::function<QTcpSocket*()> addSocket) { addSocket_ = std::move(addSocket); }
    // Asked first for each new client, with its address: the reply that turns it away (sent, then
    // the connection is closed, nothing it sends is read), or nothing to serve it. A refused client
    // gets no connection object and takes no place.
    using PeerCheck = std::function<std::optional<QByteArray>(const QHostAddress& peer)>;
    void onCheckPeer(PeerCheck checkPeer) { checkPeer_ = std::move(checkPeer); }

    platform::Status listen();
    void stopListening();
    bool isListening() const;
    quint16 listeningPort() const;  // the port in use while listening
    int connectedCount() const { return int(held_.size()); }
    // The places held by the peer (its IPv6 /64, for an IPv6 address).
    int connectedFrom(const QHostAddress& peer) const;
    // The clients it holds at most now.
    int capacity() const;
    // Clients turned away that are still taking their reply.
    int turnedAwayCount() const;

signals:
    // The port could not be opened; the text says why.
    void Error(const QString& reason);

private:
    struct Held {
        QTcpSocket* socket;
        QHostAddress peer;     // its network, as places are counted
        ServedSocket* served;  // the same socket when it keeps its own pace, else nullptr
        qint64 since;          // accepted, on the monotonic clock
    };

    void accept(int descriptor);
    // Whether the peer may have one more place, and one is free or can be made.
    bool placeFor(const QHostAddress& peer);
    // Holds the socket's place until it closes.
    void hold(QTcpSocket* socket, const QHostAddress& peer);
    // Frees the places of the peer's clients that have closed without a word.
    void letGone(const QHostAddress& peer);
    // Closes a connection for a newcomer of the peer; false when none may be closed.
    bool makeRoom(const QHostAddress& peer);
    // The connection to close for it as of `now`, if any; passing over connections whose request
    // waits to be read, and whether it passed any over.
    struct Victim {
        const Held* held = nullptr;
        bool passedOver = false;
    };
    Victim victim(const QHostAddress& peer, qint64 now, bool passingOverWaiting) const;
    // Frees the place of a connection whose client has gone (and deletes it), or that is going.
    void let(QTcpSocket* socket, bool deleteIt);
    // Takes the clients that wait, a few at a time.
    void acceptWaiting();
    void acceptFailed(int error);
    // Counts a client let go in the log.
    void countLetGo(ServedSocket::LetGo why);

    std::shared_ptr<DescriptorBudget> budget_;
    std::unique_ptr<QTcpServer> listener_;  // listens; its clients are taken by acceptWaiting()
    std::unique_ptr<QSocketNotifier> accepting_;
    std::unique_ptr<TurnedAway> turnedAway_;
    std::function<QTcpSocket*()> addSocket_;
    PeerCheck checkPeer_;
    std::list<Held> held_;  // oldest first
    QHash<QTcpSocket*, std::list<Held>::iterator> places_;
    QHash<QHostAddress, int> perAddress_;
    QTimer acceptAgain_;
    bool acceptFailing_ = false;
    bool failureLogged_ = false;
    QElapsedTimer lastFailureLine_;
    quint16 listened_ = 0;                                    // the port it last listened on, for the log
    bool unboundedLogged_ = false;                            // that the system does not bound what waits unsent
    std::array<std::unique_ptr<CountedLine>, 2> letGoLines_;  // by ServedSocket::LetGo
};

}  // namespace ambrel::net
