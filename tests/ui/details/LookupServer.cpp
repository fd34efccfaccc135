/*
 * Answers HTTP on loopback from the event loop, so a reply goes out only while the test lets that
 * loop run. Each connection collects bytes in a buffer of its own until the headers and the
 * announced body are there; the request is then recorded, the handler asked, and its answer
 * written by a timer.
 */
#include "ui/details/LookupServer.h"

#include <QTcpSocket>
#include <QTimer>

namespace ambrel::testing {

// Gives an empty value for a missing header, so absent and empty look the same to a test.
QByteArray LookupServer::Request::header(const QByteArray& name) const {
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0) return value;
    }
    return {};
}

LookupServer::LookupServer(Handler handler) : handler_(std::move(handler)) {
    server_.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&server_, &QTcpServer::newConnection, [this] {
        while (QTcpSocket* socket = server_.nextPendingConnection()) serve(socket);
    });
}

QString LookupServer::address() const { return QStringLiteral("http://127.0.0.1:%1").arg(port()); }

void LookupServer::serve(QTcpSocket* socket) {
    auto buffer = std::make_shared<QByteArray>();
    QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
        *buffer += socket->readAll();
        // A request may arrive in pieces; without the blank line the bytes stay in the buffer for
        // the next read.
        const qsizetype end = buffer->indexOf("\r\n\r\n");
        if (end < 0) return;
        Request request;
        const QList<QByteArray> lines = buffer->left(end).split('\n');
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        request.method = first.value(0);
        request.target = first.value(1);
        int length = 0;
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const qsizetype colon = lines[i].indexOf(':');
            if (colon < 0) continue;
            const QByteArray name = lines[i].left(colon).trimmed();
            const QByteArray value = lines[i].mid(colon + 1).trimmed();
            request.headers.append({name, value});
            if (name.compare("Content-Length", Qt::CaseInsensitive) == 0) length = value.toInt();
        }
        // The 4 is the blank line's own bytes: with end at 100 and a length of 20, 124 bytes are
        // needed.
        if (buffer->size() < end + 4 + length) return;
        request.body = buffer->mid(end + 4, length);
        buffer->remove(0, end + 4 + length);
        requests_.append(request);

        const Response response = handler_(request);
        QByteArray answer = "HTTP/1.1 " + QByteArray::number(response.status) + " Answer\r\n";
        for (const auto& [name, value] : response.headers) answer += name + ": " + value + "\r\n";
        answer += "Content-Type: text/html\r\nContent-Length: " + QByteArray::number(response.body.size()) + "\r\n\r\n";
        answer += response.body;
        // The socket is the timer's context, so a deleted socket cancels the answer; the state
        // check covers a client that has already hung up.
        QTimer::singleShot(response.delayMs, socket, [socket, answer] {
            if (socket->state() == QAbstractSocket::ConnectedState) socket->write(answer);
        });
    });
}

QByteArray LookupServer::reply(const QString& fields, const QByteArray& coverJpeg) {
    QByteArray body = fields.toUtf8();
    if (!coverJpeg.isEmpty()) body += "Image:<BR>" + coverJpeg.toBase64() + "End Image:<BR>";
    return body;
}

quint16 closedPort() {
    QTcpServer probe;
    // Port 0 lets the system choose. The probe stops listening when it is destroyed on return.
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

}  // namespace ambrel::testing
