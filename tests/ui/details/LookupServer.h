#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QTcpServer>

#include <functional>

namespace ambrel::testing {

// A lookup service on loopback for the tests: it reads each HTTP request, keeps it, and answers
// what the test's handler says, at once, after a pause, or not at all.
class LookupServer {
public:
    struct Request {
        QByteArray method;
        QByteArray target;  // as on the request line: a path, or a whole address through a proxy
        QList<QPair<QByteArray, QByteArray>> headers;
        QByteArray body;
        QByteArray header(const QByteArray& name) const;
    };
    struct Response {
        int status = 200;
        QByteArray body;
        QList<QPair<QByteArray, QByteArray>> headers;
        int delayMs = 0;  // before the answer goes out
    };
    using Handler = std::function<Response(const Request& request)>;

    explicit LookupServer(Handler handler);
    quint16 port() const { return server_.serverPort(); }
    // "http://127.0.0.1:port"
    QString address() const;
    const QList<Request>& requests() const { return requests_; }

    // A found reply in the service's form, with its cover when one is given.
    static QByteArray reply(const QString& fields, const QByteArray& coverJpeg = {});

private:
    void serve(QTcpSocket* socket);

    QTcpServer server_;
    Handler handler_;
    QList<Request> requests_;
};

// A loopback port on which nothing listens.
quint16 closedPort();

}  // namespace ambrel::testing
