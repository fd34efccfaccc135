#include "data/server/TcpServerClient.h"

#include "data/server/ServerAnswer.h"
#include "platform/Files.h"
#include "platform/Responder.h"
#include "platform/Text.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTcpSocket>

#include <algorithm>

namespace ambrel::databaseutils {

namespace {

int remainingMs(const QDeadlineTimer& deadline) {
    return static_cast<int>(std::max<qint64>(0, deadline.remainingTime()));
}

}  // namespace

TcpServerClient& TcpServerClient::shared() {
    static TcpServerClient client;
    static const bool cleanupRegistered = [] {
        // The socket must go while the application object, whose event dispatcher it uses, exists.
        qAddPostRoutine([] { TcpServerClient::shared().reset(); });
        return true;
    }();
    (void)cleanupRegistered;
    return client;
}

TcpServerClient::TcpServerClient() = default;
TcpServerClient::~TcpServerClient() = default;

bool TcpServerClient::open(const ServerTarget& target) {
    if (standsFor(target.host)) return true;
    drop();
    if (connectAndGreet(target.host)) return true;
    platform::responder().message(
        QStringLiteral(" Cannot access Ambrel Server database ") + target.databaseName +
        QStringLiteral(". Please check connection settings and whether Ambrel Server is running."));
    return false;
}

std::optional<ServerRecordSet> TcpServerClient::select(const ServerTarget& target, const QString& statement) {
    const std::optional<QByteArray> bytes = exchange(target, statement, &ServerAnswer::queryComplete);
    if (!bytes || !ServerAnswer::querySucceeded(*bytes)) return std::nullopt;

    ServerAnswer answer = ServerAnswer::parseQuery(*bytes);
    // Nothing in the program reads "tempcount.txt"; a file that cannot be written does not cost
    // the caller its rows.
    if (platform::containsText(statement, u"count(*)")) {
        (void)platform::writeBinaryFile(QStringLiteral("tempcount.txt"), *bytes);
    } else if (platform::startsWithText(statement, u"select")) {
        fnames_ = answer.names;
        (void)platform::writeBinaryFile(QStringLiteral("tempcount.txt"), answer.rowsText);
    }
    return ServerRecordSet(std::move(answer.names), std::move(answer.rows));
}

bool TcpServerClient::execute(const ServerTarget& target, const QString& statement) {
    return exchange(target, statement, &ServerAnswer::endsWithMark).has_value();
}

bool TcpServerClient::connected() const { return socket_ && socket_->state() == QAbstractSocket::ConnectedState; }

void TcpServerClient::reset() {
    drop();
    fnames_.clear();
    port_ = serverPort;
}

bool TcpServerClient::connectAndGreet(const QString& host) {
    const QDeadlineTimer deadline(answerTime);
    socket_ = std::make_unique<QTcpSocket>();
    socket_->connectToHost(host, port_);
    QByteArray greeting;
    if (!socket_->waitForConnected(remainingMs(deadline)) ||
        waitForAnswer(greeting, deadline, &ServerAnswer::endsWithMark) != Ending::Complete ||
        !ServerAnswer::greetingAccepted(greeting)) {
        drop();
        return false;
    }
    host_ = host;
    return true;
}

std::optional<QByteArray> TcpServerClient::exchange(const ServerTarget& target, const QString& statement,
                                                    CompleteTest complete) {
    // After a time-out or a closed link the socket is gone; a new one is greeted first.
    if (!standsFor(target.host)) {
        drop();
        if (!connectAndGreet(target.host)) return std::nullopt;
    }
    socket_->write(target.databaseName.toUtf8() + ':' + statement.toUtf8());
    socket_->flush();
    const QDeadlineTimer deadline(answerTime);
    QByteArray answer;
    if (waitForAnswer(answer, deadline, complete) != Ending::Complete) {
        // Whatever still comes for this request must not become the start of the next answer.
        drop();
        return std::nullopt;
    }
    return answer;
}

TcpServerClient::Ending TcpServerClient::waitForAnswer(QByteArray& answer, const QDeadlineTimer& deadline,
                                                       CompleteTest complete) {
    for (;;) {
        // Bytes that came with the close are still read.
        answer += socket_->readAll();
        if (!answer.isEmpty() && complete(answer)) return Ending::Complete;
        if (socket_->state() != QAbstractSocket::ConnectedState) return Ending::Closed;
        if (deadline.hasExpired()) return Ending::TimedOut;
        socket_->waitForReadyRead(remainingMs(deadline));
    }
}

bool TcpServerClient::standsFor(const QString& host) {
    if (!socket_ || !platform::sameText(host_, host)) return false;
    // Notices a server that went away since the last answer, and drops bytes that answer no
    // request of ours.
    if (socket_->state() == QAbstractSocket::ConnectedState) socket_->waitForReadyRead(0);
    socket_->readAll();
    return connected();
}

void TcpServerClient::drop() {
    if (socket_) socket_->abort();
    socket_.reset();
    host_.clear();
}

}  // namespace ambrel::databaseutils
