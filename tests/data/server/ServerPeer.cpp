/*
 * Runs a scripted TCP server in a thread of its own. The constructor starts the thread, moves a
 * worker there and waits until it listens; the worker then accepts connections, greets each, and
 * records and answers what it reads. Each connection queues its replies and plays them by timers.
 * The greeting, the answerer and the request list are shared with the test's thread under one
 * mutex.
 */
#include "data/server/ServerPeer.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QHostAddress>
#include <QMutexLocker>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <deque>

namespace ambrel::testing {

// One connection of the peer: its replies go out one after the other, as a server that answers
// its requests in turn.
class PeerConnection : public QObject {
public:
    // As a child of the socket it is deleted with it, and a write still waiting on its timer is
    // then dropped.
    explicit PeerConnection(QTcpSocket* socket) : QObject(socket), socket_(socket) {}

    // While a reply is playing, or after a silent one has left busy_ set, the new reply only joins
    // the queue.
    void enqueue(ServerPeer::Reply reply) {
        queue_.push_back(std::move(reply));
        if (!busy_) playNext();
    }

private:
    void playNext() {
        if (queue_.empty()) {
            busy_ = false;
            return;
        }
        busy_ = true;
        ServerPeer::Reply reply = std::move(queue_.front());
        queue_.pop_front();
        // A silent reply never ends: later requests of this connection are not answered either.
        if (reply.writes.isEmpty() && !reply.hangUp) return;
        play(std::move(reply));
    }

    // Takes one write per call and comes back from the timer with the rest, so each pause counts
    // from the write before it: pauses of 0 and 50 send at about 0 and 50 ms.
    void play(ServerPeer::Reply reply) {
        if (reply.writes.isEmpty()) {
            // disconnectFromHost lets bytes still buffered go out before it closes.
            if (reply.hangUp && socket_) socket_->disconnectFromHost();
            playNext();
            return;
        }
        const ServerPeer::Write write = reply.writes.takeFirst();
        QTimer::singleShot(write.afterMs, this, [this, write, reply = std::move(reply)]() mutable {
            if (!socket_ || socket_->state() != QAbstractSocket::ConnectedState) return;
            socket_->write(write.bytes);
            socket_->flush();
            play(std::move(reply));
        });
    }

    QPointer<QTcpSocket> socket_;
    std::deque<ServerPeer::Reply> queue_;
    bool busy_ = false;
};

class PeerWorker : public QObject {
public:
    explicit PeerWorker(ServerPeer& peer) : peer_(peer) {
        connect(&server_, &QTcpServer::newConnection, this, &PeerWorker::accept);
    }

    quint16 listen() {
        server_.listen(QHostAddress::LocalHost, 0);
        return server_.serverPort();
    }

private:
    void accept() {
        // One signal may stand for several waiting connections, so all are taken.
        while (QTcpSocket* socket = server_.nextPendingConnection()) {
            // Counted before the greeting goes out, so a client that has been greeted is already
            // in connections().
            ++peer_.connections_;
            auto* connection = new PeerConnection(socket);
            connect(socket, &QTcpSocket::readyRead, connection,
                    [this, socket, connection] { connection->enqueue(peer_.answer(socket->readAll())); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            connection->enqueue(peer_.greeting());
        }
    }

    ServerPeer& peer_;
    // A child of the worker, so that moveToThread takes it along.
    QTcpServer server_{this};
};

// The size must be above zero, as the loop steps by it. Twelve bytes in chunks of 5 give writes of
// 5, 5 and 2.
ServerPeer::Reply ServerPeer::inChunks(const QByteArray& bytes, qsizetype size, int gapMs) {
    Reply reply;
    for (qsizetype at = 0; at < bytes.size(); at += size) {
        reply.writes.append({.bytes = bytes.mid(at, size), .afterMs = at == 0 ? 0 : gapMs});
    }
    return reply;
}

ServerPeer::ServerPeer() : greeting_(now(QByteArrayLiteral("OK\r\n\r\n"))) {
    thread_.start();
    auto* worker = new PeerWorker(*this);
    worker->moveToThread(&thread_);
    worker_ = worker;
    // Blocks until the worker has listened, so port_ is set before anyone reads it and needs no
    // lock.
    QMetaObject::invokeMethod(
        worker, [this, worker] { port_ = worker->listen(); }, Qt::BlockingQueuedConnection);
}

ServerPeer::~ServerPeer() {
    // The worker is deleted in its own thread, where its sockets and timers live; this needs the
    // event loop, so it comes before quit.
    QMetaObject::invokeMethod(
        worker_, [worker = worker_] { delete worker; }, Qt::BlockingQueuedConnection);
    thread_.quit();
    thread_.wait();
}

void ServerPeer::setGreeting(Reply greeting) {
    QMutexLocker lock(&mutex_);
    greeting_ = std::move(greeting);
}

void ServerPeer::setAnswerer(Answerer answerer) {
    QMutexLocker lock(&mutex_);
    answerer_ = std::move(answerer);
}

QList<QByteArray> ServerPeer::requests() const {
    QMutexLocker lock(&mutex_);
    return requests_;
}

bool ServerPeer::waitForHangUpAtClient(int milliseconds) const {
    // A line of /proc/net/tcp: "sl local_address rem_address st ...", addresses as hexadecimal
    // "address:port"; state 08 is CLOSE_WAIT, an end that has received its peer's FIN.
    const QByteArray towardsPeer =
        QByteArrayLiteral("0100007F:") + QByteArray::number(port_, 16).toUpper().rightJustified(4, '0');
    const QDeadlineTimer deadline(milliseconds);
    for (;;) {
        QFile table(QStringLiteral("/proc/net/tcp"));
        if (table.open(QIODevice::ReadOnly)) {
            for (const QByteArray& line : table.readAll().split('\n')) {
                const QList<QByteArray> fields = line.simplified().split(' ');
                if (fields.size() > 3 && fields.at(2) == towardsPeer && fields.at(3) == "08") return true;
            }
        }
        if (deadline.hasExpired()) return false;
        QThread::msleep(10);
    }
}

ServerPeer::Reply ServerPeer::greeting() const {
    QMutexLocker lock(&mutex_);
    return greeting_;
}

ServerPeer::Reply ServerPeer::answer(const QByteArray& request) {
    // The answerer is copied and run outside the lock, so it may itself call requests() or
    // setAnswerer() without a deadlock.
    Answerer answerer;
    {
        QMutexLocker lock(&mutex_);
        requests_.append(request);
        answerer = answerer_;
    }
    return answerer ? answerer(request) : now(QByteArrayLiteral("OK\r\n\r\n"));
}

}  // namespace ambrel::testing
