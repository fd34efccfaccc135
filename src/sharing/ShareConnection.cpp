#include "sharing/ShareConnection.h"

#include "platform/Application.h"
#include "sharing/SqlShare.h"

namespace ambrel::sharing {

ShareConnection::ShareConnection(Options options, QObject* parent) : QTcpSocket(parent), options_(options) {
    idleTimer_.setSingleShot(true);
    idleTimer_.setInterval(options_.idleMilliseconds);
    connect(&idleTimer_, &QTimer::timeout, this, &QAbstractSocket::abort);
    connect(this, &QTcpSocket::readyRead, this, &ShareConnection::dataAvailable);
    connect(this, &QTcpSocket::bytesWritten, &idleTimer_, qOverload<>(&QTimer::start));
    idleTimer_.start();
    deadline_.setSingleShot(true);
    connect(&deadline_, &QTimer::timeout, this, &QAbstractSocket::abort);
    deadline_.start(options_.requestMilliseconds);
}

void ShareConnection::dataAvailable() {
    if (answered_) {
        readAll();
        return;
    }
    idleTimer_.start();
    buffer_ += readAll();
    if (!buffer_.contains("\r\n")) {
        if (buffer_.size() > options_.maxRequestBytes) reply(QString::fromUtf16(kSqlSyntaxReply).toUtf8());
        return;
    }
    QByteArray request = buffer_;
    // The line end is no part of the statement; a second line sent at once stays in the request,
    // so that its extra fields get the syntax reply.
    if (request.endsWith("\r\n")) request.chop(2);
    QString text;
    // A quit asked for meanwhile ends the program; any other failure is the sender's reply, never
    // a box on the host's screen.
    platform::runHandler([&] {
        try {
            text = shareReply(QString::fromUtf8(request));
        } catch (...) {
            text = platform::currentFailure();
        }
    });
    reply(text.toUtf8());
}

void ShareConnection::reply(const QByteArray& text) {
    answered_ = true;
    deadline_.stop();
    buffer_.clear();
    write(text);
    disconnectFromHost();
}

}  // namespace ambrel::sharing
