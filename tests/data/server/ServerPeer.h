#pragma once

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QThread>

#include <atomic>
#include <functional>

class QObject;

namespace ambrel::testing {

// A stand-in for the database server on loopback, written from its wire format: it greets each
// connection, takes every read as one request and answers the requests of a connection in turn.
// Each reply is a list of writes, each after a pause, so that a test can make the peer slow,
// silent (no writes), split an answer over several writes, or hang up. The peer runs in its own
// thread with its own event loop, since the client blocks the test's thread while it waits.
class ServerPeer {
public:
    struct Write {
        QByteArray bytes;
        int afterMs = 0;  // pause before this write
    };
    struct Reply {
        QList<Write> writes;  // none: silent
        bool hangUp = false;  // close the connection after the writes
    };
    using Answerer = std::function<Reply(const QByteArray& request)>;

    // The bytes at once.
    static Reply now(QByteArray bytes) { return {.writes = {{.bytes = std::move(bytes)}}}; }
    // The bytes in chunks of the given size, the first at once and each further one after a pause.
    static Reply inChunks(const QByteArray& bytes, qsizetype size, int gapMs);

    ServerPeer();
    ~ServerPeer();
    ServerPeer(const ServerPeer&) = delete;
    ServerPeer& operator=(const ServerPeer&) = delete;

    quint16 port() const { return port_; }
    // What each new connection is sent first; "OK" and the end mark unless set.
    void setGreeting(Reply greeting);
    // Runs in the peer's thread; answers "OK" and the end mark unless set.
    void setAnswerer(Answerer answerer);

    QList<QByteArray> requests() const;
    int connections() const { return connections_; }
    // Waits until the client's end of a connection to the peer has taken the peer's hang-up, as
    // the system's table of connections shows it (the end waits there for its owner to close it);
    // false after `milliseconds`. The client's own socket is left alone, so that its next use is
    // the first to meet the hang-up.
    bool waitForHangUpAtClient(int milliseconds = 60000) const;

private:
    friend class PeerWorker;
    Reply greeting() const;
    Reply answer(const QByteArray& request);

    QThread thread_;
    QObject* worker_ = nullptr;  // lives in thread_
    quint16 port_ = 0;
    mutable QMutex mutex_;
    Reply greeting_;
    Answerer answerer_;
    QList<QByteArray> requests_;
    std::atomic<int> connections_ = 0;
};

}  // namespace ambrel::testing
