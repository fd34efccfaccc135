#pragma once

#include "data/server/ServerRecordSet.h"
#include "data/server/ServerTarget.h"
#include "platform/Result.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <chrono>
#include <memory>
#include <optional>

class QDeadlineTimer;
class QTcpSocket;

namespace ambrel::databaseutils {

// The client of the database server: one socket for the whole program, shared by every database.
// A request is the database name, a colon and the statement; the server answers each request with
// text that ends with CR LF CR LF. Every call blocks on the socket until the answer is complete
// or its time is up; an answer that misses its time ends the connection, so that it can never be
// read as the answer to a later request, and the next use connects and is greeted again.
class TcpServerClient {
public:
    static constexpr quint16 serverPort = 1919;
    // For the greeting, counted from the start of the connect, and for each answer, counted
    // from the request.
    static constexpr std::chrono::milliseconds defaultAnswerTime{1000};

    // The one client of the program.
    static TcpServerClient& shared();

    TcpServerClient();
    ~TcpServerClient();
    TcpServerClient(const TcpServerClient&) = delete;
    TcpServerClient& operator=(const TcpServerClient&) = delete;

    // Connects and waits for the greeting unless the socket already stands for this host. A
    // refused or missing greeting fails with the message the operator reads, and its cause.
    platform::Status open(const ServerTarget& target);

    // Sends a query. A successful answer comes back as a record set; "tempcount.txt" receives
    // the whole answer of a count, or the rows of any other select, and a select's field names
    // are kept. Nothing is shown: a refused query, or one without an answer in time, gives the
    // reason.
    platform::Result<ServerRecordSet> select(const ServerTarget& target, const QString& statement);

    // Sends a statement. It fails without an answer in time, and when the server refused it: an
    // answer that begins with "Error" is the server's reason.
    platform::Status execute(const ServerTarget& target, const QString& statement);

    bool connected() const;
    // The field names of the last successful select (counts leave them alone).
    const QStringList& fnames() const { return fnames_; }

    // Ends the connection and forgets the field names: the state of a fresh start.
    void reset();
    // The server's port is fixed; tests point the client at their own peer.
    void setPortForTests(quint16 port) { port_ = port; }
    // How long the greeting and each answer may take (reset() restores the default); tests keep
    // their waits short.
    void setAnswerTime(std::chrono::milliseconds time) { answerTime_ = time; }

private:
    enum class Ending { Complete, TimedOut, Closed };
    using CompleteTest = bool (*)(const QByteArray&);

    platform::Status connectAndGreet(const QString& host);
    platform::Result<QByteArray> exchange(const ServerTarget& target, const QString& statement, CompleteTest complete);
    Ending waitForAnswer(QByteArray& answer, const QDeadlineTimer& deadline, CompleteTest complete);
    bool standsFor(const QString& host);
    void drop();

    std::unique_ptr<QTcpSocket> socket_;
    QString host_;  // the host the socket was greeted by
    quint16 port_ = serverPort;
    std::chrono::milliseconds answerTime_ = defaultAnswerTime;
    QStringList fnames_;
};

}  // namespace ambrel::databaseutils
