#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QTcpSocket>
#include <QTimer>

#include <functional>

namespace ambrel::net {

// One client of a server of the program, with the limits that keep a client from holding its place
// for ever however slowly it sends or reads: a time to send its whole request, a time to take the
// whole answer that grows with the answer's size (a minimum rate), and a silence after which it is
// let go. A server may close the connection to make room for another client, but never while one
// of its handlers runs, nor while its client takes the answer at the minimum rate or faster; nor is
// it deleted under a running handler when its client leaves.
class ServedSocket : public QTcpSocket {
    Q_OBJECT

public:
    struct Limits {
        int idleMilliseconds = 15000;     // nothing received while reading, nothing taken while answering
        int requestMilliseconds = 30000;  // from the connection to the end of the request
        int answerMilliseconds = 30000;   // from the request to the answer's last byte, and besides ...
        int answerBytesPerSecond = 1024;  // ... a second for every this many bytes of the answer
    };

    explicit ServedSocket(const Limits& limits, QObject* parent = nullptr);

    // A handler of the connection is running.
    bool busy() const { return busy_ > 0; }
    // Whether its client has sent anything.
    bool heardFrom() const { return heardFrom_; }
    // The moment (milliseconds of the monotonic clock's reference, as QElapsedTimer counts them)
    // until which its client has kept to the minimum rate: a second after its connection while its
    // request is not whole (silent and trickling alike, the older first), then the start of the
    // answer and the time the rate allows for each byte of it that the client's side has
    // acknowledged.
    qint64 keptPaceUntil() const;
    // Its request has been read; the answer is being made or sent.
    bool requestWasRead() const { return requestRead_; }
    // Deleted at once, or when its running handler returns.
    void release();

protected:
    // Runs a handler of the connection (an event of its own); a quit asked for meanwhile ends the
    // program, any other failure goes to `failed` with the text the operator would read.
    void handle(const std::function<void()>& handler, const std::function<void(const QString& cause)>& failed);
    // Every byte that has come and not been read yet.
    QByteArray take();
    // The request has been read: its deadline is over and the answer's begins.
    void requestRead();
    // Queues bytes of the answer, which gains time at the minimum rate for them.
    void send(const QByteArray& bytes);
    // Sends what is still queued, then closes.
    void finish() { disconnectFromHost(); }
    // The client was silent too long or the request is late: it is let go unless the connection
    // answers it (with requestRead() and an answer).
    virtual void late();

private:
    // The earliest deadline, in milliseconds of clock_.
    qint64 nextDeadline() const;
    void setDeadline();
    void checkDeadlines();

    Limits limits_;
    int busy_ = 0;
    bool released_ = false;
    bool requestRead_ = false;
    bool heardFrom_ = false;
    QTimer deadline_;
    QElapsedTimer clock_;     // since the connection
    qint64 lastHeard_ = 0;    // the last sign of life
    qint64 answerStart_ = 0;  // the end of the request
    qint64 answerAllowance_ = 0;
    qint64 sent_ = 0;  // of the answer
};

}  // namespace ambrel::net
