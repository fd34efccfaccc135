#include "sharing/ShareConnection.h"

#include "sharing/SqlShare.h"

#include <algorithm>

namespace ambrel::sharing {

ShareConnection::ShareConnection(Options options, QObject* parent)
    : ServedSocket(options.time, parent), options_(options) {
    connect(this, &QTcpSocket::readyRead, this, &ShareConnection::dataAvailable);
}

void ShareConnection::dataAvailable() {
    if (requestWasRead()) {
        skip(bytesAvailable());
        return;
    }
    // The line end is looked for only where it can have come.
    const qsizetype searched = std::max<qsizetype>(0, buffer_.size() - 1);
    buffer_ += take();
    if (buffer_.indexOf("\r\n", searched) < 0) {
        // Past the cap and a CR, no line end can make a request the share takes.
        if (buffer_.size() > kShareRequestBytes + 1) tooLong();
        return;
    }
    QByteArray request = buffer_;
    // The line end is no part of the statement; a second line sent at once stays in the request,
    // so that its extra fields get the syntax reply.
    if (request.endsWith("\r\n")) request.chop(2);
    if (request.size() > kShareRequestBytes) {
        tooLong();
        return;
    }
    requestRead();
    buffer_.clear();
    QString text;
    // A quit asked for meanwhile ends the program; any other failure is the sender's reply, never
    // a box on the host's screen.
    handle([&] { text = shareReply(QString::fromUtf8(request)); }, [&](const QString& cause) { text = cause; });
    reply(text.toUtf8());
}

void ShareConnection::tooLong() {
    emit letGo(LetGo::TooLong);
    reply(QString::fromUtf16(kShareTooLongReply).toUtf8());
}

void ShareConnection::reply(const QByteArray& text) {
    requestRead();
    buffer_.clear();
    send(text);
    finish();
}

}  // namespace ambrel::sharing
