/*
 * Carries requests to the database server over one blocking socket. Both select() and execute() go
 * through exchange(), which makes sure of a greeted connection, writes the request and gathers
 * bytes until the test it was given calls the answer complete; the two then judge and read that
 * answer in their own way. A failed connect, greeting or exchange passes through drop(), so a
 * socket kept between calls was greeted by the host in host_ and has no request still waiting for
 * its answer.
 */
#include "data/server/TcpServerClient.h"

#include "data/server/ServerAnswer.h"
#include "platform/Files.h"
#include "platform/Text.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTcpSocket>

#include <algorithm>
#include <tuple>

namespace ambrel::databaseutils {

namespace {

// Qt's socket waits take -1 as no limit, so the floor of 0 keeps a negative remainder from
// becoming an endless wait.
int remainingMs(const QDeadlineTimer& deadline) {
    return static_cast<int>(std::max<qint64>(0, deadline.remainingTime()));
}

QString noAnswer() { return QStringLiteral("The database server did not answer in time."); }
QString closedLink() { return QStringLiteral("The database server closed the connection."); }

}  // namespace

TcpServerClient& TcpServerClient::shared() {
    static TcpServerClient client;
    // Set up on the first call only, so the routine is registered once however often shared()
    // runs.
    static const bool cleanupRegistered = [] {
        // The socket must go while the application object, whose event dispatcher it uses, exists.
        qAddPostRoutine([] { TcpServerClient::shared().reset(); });
        return true;
    }();
    static_cast<void>(cleanupRegistered);
    return client;
}

// Defined here and not in the header, where QTcpSocket is only declared: the unique_ptr needs the
// whole type to delete it.
TcpServerClient::TcpServerClient() = default;
TcpServerClient::~TcpServerClient() = default;

platform::Status TcpServerClient::open(const ServerTarget& target) {
    if (standsFor(target.host)) return platform::Status::success();
    drop();
    const platform::Status greeted = connectAndGreet(target.host);
    if (greeted) return greeted;
    return platform::Status::failure(
        platform::Code::Unavailable,
        platform::withCause(QStringLiteral(" Cannot access Ambrel Server database ") + target.databaseName +
                                QStringLiteral(". Please check connection settings and whether Ambrel Server is "
                                               "running."),
                            greeted.reason()));
}

platform::Result<ServerRecordSet> TcpServerClient::select(const ServerTarget& target, const QString& statement) {
    const platform::Result<QByteArray> bytes = exchange(target, statement, &ServerAnswer::queryComplete);
    if (!bytes) return bytes.status();
    // A refusal is still a whole answer, so the connection stays up for the next request.
    if (!ServerAnswer::querySucceeded(*bytes)) return platform::Status::failure(ServerAnswer::text(*bytes));

    ServerAnswer answer = ServerAnswer::parseQuery(*bytes);
    // Nothing in the program reads "tempcount.txt"; a file that cannot be written does not cost
    // the caller its rows.
    if (platform::containsText(statement, u"count(*)")) {
        // Tested before "select", because a count begins with that word too and would otherwise
        // replace the field names.
        std::ignore = platform::writeBinaryFile(QStringLiteral("tempcount.txt"), *bytes);
    } else if (platform::startsWithText(statement, u"select")) {
        // Copied here, before the return below moves the names out of the answer.
        fnames_ = answer.names;
        std::ignore = platform::writeBinaryFile(QStringLiteral("tempcount.txt"), answer.rowsText);
    }
    return ServerRecordSet(std::move(answer.names), std::move(answer.rows));
}

platform::Status TcpServerClient::execute(const ServerTarget& target, const QString& statement) {
    const platform::Result<QByteArray> bytes = exchange(target, statement, &ServerAnswer::endsWithMark);
    if (!bytes) return bytes.status();
    if (ServerAnswer::statementRefused(*bytes)) return platform::Status::failure(ServerAnswer::text(*bytes));
    return platform::Status::success();
}

bool TcpServerClient::connected() const { return socket_ && socket_->state() == QAbstractSocket::ConnectedState; }

// The port goes back to serverPort as well, so a test that calls this has to set its own port
// again.
void TcpServerClient::reset() {
    drop();
    fnames_.clear();
    port_ = serverPort;
    answerTime_ = defaultAnswerTime;
}

platform::Status TcpServerClient::connectAndGreet(const QString& host) {
    // One deadline covers both waits: with 1000 ms, a connect that takes 300 leaves 700 for the
    // greeting.
    const QDeadlineTimer deadline(answerTime_);
    socket_ = std::make_unique<QTcpSocket>();
    socket_->connectToHost(host, port_);
    const auto fail = [this](QString why) {
        drop();
        return platform::Status::failure(std::move(why));
    };
    if (!socket_->waitForConnected(remainingMs(deadline))) {
        // The message is built before fail() runs, while the socket that holds the error text
        // still exists.
        return fail(QStringLiteral("%1 port %2: %3").arg(host).arg(port_).arg(socket_->errorString()));
    }
    QByteArray greeting;
    switch (waitForAnswer(greeting, deadline, &ServerAnswer::endsWithMark)) {
        case Ending::Complete:
            break;
        case Ending::TimedOut:
            return fail(noAnswer());
        case Ending::Closed:
            return fail(closedLink());
    }
    if (!ServerAnswer::greetingAccepted(greeting)) {
        return fail(QStringLiteral("The database server refused the connection: ") + ServerAnswer::text(greeting));
    }
    // Set only once the greeting is accepted, as standsFor() takes a matching host_ to mean a
    // greeted socket.
    host_ = host;
    return platform::Status::success();
}

platform::Result<QByteArray> TcpServerClient::exchange(const ServerTarget& target, const QString& statement,
                                                       CompleteTest complete) {
    // After a time-out or a closed link the socket is gone; a new one is greeted first.
    if (!standsFor(target.host)) {
        drop();
        if (const platform::Status greeted = connectAndGreet(target.host); !greeted) return greeted;
    }
    // For a database "stock" and the statement "select 1" the bytes sent are "stock:select 1",
    // with nothing after them to mark the end.
    socket_->write(target.databaseName.toUtf8() + ':' + statement.toUtf8());
    socket_->flush();
    // Started after the request is written; a reconnect above had a deadline of its own, so one
    // call can wait for about twice the answer time.
    const QDeadlineTimer deadline(answerTime_);
    QByteArray answer;
    const Ending ending = waitForAnswer(answer, deadline, complete);
    if (ending != Ending::Complete) {
        // Whatever still comes for this request must not become the start of the next answer.
        drop();
        return platform::Status::failure(ending == Ending::TimedOut ? noAnswer() : closedLink());
    }
    return answer;
}

TcpServerClient::Ending TcpServerClient::waitForAnswer(QByteArray& answer, const QDeadlineTimer& deadline,
                                                       CompleteTest complete) {
    for (;;) {
        // Bytes that came with the close are still read.
        answer += socket_->readAll();
        // The test sees everything gathered so far, so an end mark split over two reads is still
        // found. It comes before the checks for a close and for the time, so a whole answer counts
        // even if the link has just ended.
        if (!answer.isEmpty() && complete(answer)) return Ending::Complete;
        if (socket_->state() != QAbstractSocket::ConnectedState) return Ending::Closed;
        if (deadline.hasExpired()) return Ending::TimedOut;
        // The result is not needed: the next turn reads what came and looks at the state and the
        // clock again.
        socket_->waitForReadyRead(remainingMs(deadline));
    }
}

// Throws away whatever waits to be read, so it may be called only between requests, never while an
// answer is due.
bool TcpServerClient::standsFor(const QString& host) {
    if (!socket_ || !platform::sameText(host_, host)) return false;
    // Notices a server that went away since the last answer, and drops bytes that answer no
    // request of ours.
    if (socket_->state() == QAbstractSocket::ConnectedState) socket_->waitForReadyRead(0);
    socket_->readAll();
    return connected();
}

// Also works without a socket. abort() closes at once and discards unsent bytes; the port, the
// answer time and the field names stay.
void TcpServerClient::drop() {
    if (socket_) socket_->abort();
    socket_.reset();
    host_.clear();
}

}  // namespace ambrel::databaseutils
