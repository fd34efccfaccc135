#pragma once

#include <QByteArray>

class QTcpSocket;

// The main window's port-80 booking pages: page requests answered from the web folder, and posted
// booking forms booked through the web entry points. Nothing makes the port-80 socket listen.
namespace ambrel::sharing {

class WebLog;

// What the page service does with its connection: look at what is buffered without taking it,
// take a number of bytes or all of them, and write.
class PageSocket {
public:
    virtual ~PageSocket() = default;
    virtual QByteArray lookahead() = 0;
    virtual QByteArray read(qsizetype bytes) = 0;
    virtual QByteArray readAll() = 0;
    virtual void write(const QByteArray& bytes) = 0;
};

// The program's TCP socket as a page socket.
class TcpPageSocket final : public PageSocket {
public:
    explicit TcpPageSocket(QTcpSocket& socket) : socket_(socket) {}
    QByteArray lookahead() override;
    QByteArray read(qsizetype bytes) override;
    QByteArray readAll() override;
    void write(const QByteArray& bytes) override;

private:
    QTcpSocket& socket_;
};

// Reads at most one request and answers it. Data whose first byte is "1" is left buffered and
// unanswered; with an ACK (6) among the data, the request ends at the first one. A page request
// that does not end with a blank line, a post without one, and a post whose action is neither
// "bookout" nor "bookin" get the error page; "Bookout.html" is filled with the default due-back
// date; "Newitem.html" and "Listitems.html" get no answer. What is logged goes to `log`.
void webshare(PageSocket& socket, WebLog& log);

}  // namespace ambrel::sharing
