#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

namespace ambrel::sharing {

// What the web booking server writes to the program's log, and the answers that go with it: a file
// of the web folder it could not send (once a minute at most, since a crowd would otherwise fill
// the log), and each failure under the reference that the peer is given. The owner of a server
// keeps one for all its connections.
class WebLog {
public:
    // `clock` gives the milliseconds of a steady clock (tests move one of their own); empty: the
    // system's.
    explicit WebLog(std::function<qint64()> clock = {});

    // Logs that a file could not be sent, and why, unless a line of it went out within the minute.
    void logUnsent(const QString& name, const QString& cause);
    // The 503 answer, with Retry-After, of a request for a file that is there but cannot be opened
    // now (no descriptor free, say); the cause is logged as logUnsent() does. A missing file is the
    // 404 answer.
    QByteArray loggedUnavailableAnswer(const QString& name, const QString& cause);
    // The 500 answer of a request that failed on the way: that the booking could not be made (or
    // the request answered) and a short reference ("7f3a9c") under which the log keeps the cause.
    // The cause itself (database, driver and file details) is nobody's business on the network.
    QByteArray loggedFailureAnswer(bool booking, const QString& cause);

private:
    std::function<qint64()> clock_;
    qint64 lastUnsent_ = -1;
};

}  // namespace ambrel::sharing
