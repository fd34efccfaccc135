#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QTcpSocket>
#include <QTimer>

#include <functional>
#include <optional>

namespace ambrel::net {

// One client of a server of the program, with the limits that keep a client from holding its place
// for ever however slowly it sends or reads: a time to send its whole request, a silence after
// which a request is let go, and a minimum rate at which the answer must be taken. A server may
// close the connection to make room for another client, but never while one of its handlers runs;
// nor is it deleted under a running handler when its client leaves.
//
// Whether a client keeps the minimum rate is decided in one place (pace) for the deadlines and
// for a full server alike. A request counts as keeping pace for a second after its connection,
// whatever it has sent (the older goes first); an answer until its client could have acknowledged
// its first bytes (a second, or three of the connection's round trips where those are longer), and
// then for the time the rate allows for each byte the client's side has acknowledged. Bytes handed
// to the system do not count until the client has taken them: what a client acknowledges is its
// sign of life while it is answered.
class ServedSocket : public QTcpSocket {
    Q_OBJECT

public:
    struct Limits {
        int idleMilliseconds = 15000;     // nothing received while reading, nothing taken while behind
        int requestMilliseconds = 30000;  // from the connection to the end of the request
        int answerMilliseconds = 30000;   // how far behind the minimum rate an answer may fall
        int answerBytesPerSecond = 1024;  // the minimum rate
    };
    // The grace of a request at its start, and the least grace of an answer: a round trip and more
    // on most links.
    static constexpr int kGraceMilliseconds = 1000;
    // An answer's grace in round trips of its connection, where that is longer: its first bytes go
    // out and their acknowledgement comes back, as late as a long link makes it.
    static constexpr int kGraceRoundTrips = 3;
    // How long a connection whose answer has gone waits for its client to close.
    static constexpr int kLingerMilliseconds = 2000;

    // How the client keeps to the minimum rate: the moment (milliseconds of the monotonic clock's
    // reference, as QElapsedTimer counts them) until which it has kept it, and the moment from which
    // that says how fast it goes: a request's start, and for an answer the moment its client could
    // have acknowledged its first bytes (kGraceRoundTrips of the connection's after its start), so
    // that a long link's wait for its first acknowledgement never makes a fast client look slow.
    struct Pace {
        qint64 keptUntil = 0;
        qint64 countedFrom = 0;
        // Since when the client has been behind; nothing while it keeps the rate.
        std::optional<qint64> behindSince(qint64 now) const {
            return keptUntil < now ? std::optional<qint64>(keptUntil) : std::nullopt;
        }
    };

    // Why a client was let go, as its server's log counts them.
    enum class LetGo {
        FellBehind,  // its answer fell below the minimum rate
        TooLong,     // its request was longer than the server takes
    };

    explicit ServedSocket(const Limits& limits, QObject* parent = nullptr);

    // Now on the clock that paces are counted by (QElapsedTimer's monotonic reference).
    static qint64 monotonicNow();

    // A handler of the connection is running.
    bool busy() const { return busy_ > 0; }
    // Whether its client has sent anything.
    bool heardFrom() const { return heardFrom_; }
    // As of `now`, on the monotonic clock as above (a full server asks every connection at once).
    Pace pace(qint64 now) const;
    // Its request has been read; the answer is being made or sent.
    bool requestWasRead() const { return requestRead_; }
    // Bytes of its request have come that the connection has not taken yet: the request waits for
    // the server, not for its client.
    bool awaitsReading() const;
    // Its answer has gone; it waits for its client to close.
    bool lingers() const { return closedSending_ >= 0; }
    // Deleted at once, or when its running handler returns.
    void release();
    // Ends the connection with a reset: what is still queued is dropped, and a client whose answer
    // cannot be finished can tell it from a whole one.
    void cut();

signals:
    void letGo(ambrel::net::ServedSocket::LetGo why);

protected:
    // Runs a handler of the connection (an event of its own); a quit asked for meanwhile ends the
    // program, any other failure goes to `failed` with the text the operator would read.
    void handle(const std::function<void()>& handler, const std::function<void(const QString& cause)>& failed);
    // Every byte that has come and not been read yet.
    QByteArray take();
    // The request has been read: its deadline is over and the answer's pace begins.
    void requestRead();
    // Queues bytes of the answer.
    void send(const QByteArray& bytes);
    // Sends what is still queued, then closes its sending side (RFC 9112, 9.6): what the client
    // still sends is read and dropped until it closes, a moment at most, so that a client that was
    // still sending its request when it was answered (one over a cap) reads the answer rather than
    // a reset.
    void finish();
    // The client was silent too long or the request is late: it is let go unless the connection
    // answers it (with requestRead() and an answer).
    virtual void late();

private:
    // The bytes of the answer that the client's side has acknowledged by `now` (milliseconds of
    // clock_); a rise is a sign of life.
    qint64 taken(qint64 now) const;
    void setDeadline(qint64 at);
    void checkDeadlines();
    void closeSending();

    Limits limits_;
    int busy_ = 0;
    bool released_ = false;
    bool requestRead_ = false;
    bool heardFrom_ = false;
    bool finishing_ = false;
    qint64 closedSending_ = -1;  // when its sending side closed
    QTimer deadline_;
    QElapsedTimer clock_;                      // since the connection
    qint64 answerStart_ = 0;                   // the end of the request
    qint64 answerRoundTrips_ = 0;              // kGraceRoundTrips of the connection's
    qint64 answerGrace_ = kGraceMilliseconds;  // at least kGraceMilliseconds
    qint64 sent_ = 0;                          // of the answer, handed to the socket
    // The last sign of life, and what had been taken then.
    mutable qint64 lastHeard_ = 0;
    mutable qint64 lastTaken_ = 0;
    mutable qint64 askedAt_ = -1;  // when the system was last asked what is queued
};

}  // namespace ambrel::net
