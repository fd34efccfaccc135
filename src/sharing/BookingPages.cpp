/*
 * Takes one buffered HTTP request from a connection and writes the reply to it. webshare decides
 * how much is taken and hands requests that start with "PO" to answerPost and the others to
 * answerPage; both look for pages in the web folder and reply through send. The code works on a
 * PageSocket, and TcpPageSocket passes those calls on to a Qt socket.
 */
#include "sharing/BookingPages.h"

#include "mainmod/DueBackDate.h"
#include "platform/Text.h"
#include "sharing/HttpRequest.h"
#include "sharing/WebBookings.h"
#include "sharing/WebFolder.h"
#include "sharing/WebLog.h"
#include "sharing/WebPages.h"

#include <QTcpSocket>

namespace ambrel::sharing {

QByteArray TcpPageSocket::lookahead() { return socket_.peek(socket_.bytesAvailable()); }
QByteArray TcpPageSocket::read(qsizetype bytes) { return socket_.read(bytes); }
QByteArray TcpPageSocket::readAll() { return socket_.readAll(); }
void TcpPageSocket::write(const QByteArray& bytes) { socket_.write(bytes); }

namespace {

// An empty optional writes nothing at all.
void send(PageSocket& socket, const std::optional<QByteArray>& reply) {
    if (reply) socket.write(*reply);
}

void answerPost(PageSocket& socket, const QString& folder, const QByteArray& request, WebLog& log) {
    const qsizetype end = request.indexOf("\r\n\r\n");
    if (end < 0) {
        send(socket, errorAnswer(folder));
        return;
    }
    const BookingForm form = parseBookingForm(QByteArrayView(request).sliced(end + 4));
    // A form that names no page falls back on refererPage, which gets the request's head alone.
    const QString page = form.page.isEmpty() ? refererPage(parseHead(QByteArrayView(request).first(end))) : form.page;
    send(socket, postedFormAnswer(folder, form, page, bookFromForm, log));
}

void answerPage(PageSocket& socket, const QString& folder, const QByteArray& request, WebLog& log) {
    if (!request.endsWith("\r\n\r\n")) {
        send(socket, errorAnswer(folder));
        return;
    }
    // "GET /Bookout.html HTTP/1.1" gives "/Bookout.html" as its second word, then "Bookout.html"
    // without the slash; a request without a space gives an empty page name.
    const QString page = QString::fromUtf8(request.split(' ').value(1)).mid(1);
    if (platform::sameText(page, u"Newitem.html") || platform::sameText(page, u"Listitems.html")) return;
    PageValues values;
    if (platform::sameText(page, u"Bookout.html")) values.dueback = mainmod::defaultDueBackText();
    const BookingPage read = readBookingPage(folder, page, log);
    send(socket, read.bytes ? std::optional<QByteArray>(bookingPageAnswer(read, folder, values)) : read.otherwise);
}

}  // namespace

void webshare(PageSocket& socket, WebLog& log) {
    const QByteArray buffered = socket.lookahead();
    if (buffered.isEmpty() || buffered.startsWith('1')) return;
    const qsizetype ack = buffered.indexOf('\x06');
    // The ACK is taken too: found at index 20, it makes the read 21 bytes long, and what follows
    // stays buffered.
    const QByteArray request = ack >= 0 ? socket.read(ack + 1) : socket.readAll();
    const QString folder = webFolder();
    if (request.left(2).compare("PO", Qt::CaseInsensitive) == 0) {
        answerPost(socket, folder, request, log);
    } else {
        answerPage(socket, folder, request, log);
    }
}

}  // namespace ambrel::sharing
