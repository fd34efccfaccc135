#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// What the web booking pages send: status lines and content types, pages of the web folder with
// their placeholders filled, the booking answer, the error answer and the server's own short
// answers. Every answer says its length, so that a client can tell a whole answer from a cut one.
// Values that come from a request are HTML-escaped where they go into a page, so that a posted ID
// cannot put markup or script into the page that answers it.
namespace ambrel::sharing {

class WebLog;

// The values of a booking page's placeholders, as the request and the booking gave them.
struct PageValues {
    QString itemid;
    QString userid;
    QString dueback;
    QString message;
};

// "image/jpeg" for names ending in "jpg", "image/gif" for "gif", else "text/html".
QByteArray contentType(const QString& name);
// "HTTP/1.1 " + the code in three digits + " " + text, CR LF, the content type, CR LF, the length
// of the body, CR LF, "Connection: close", CR LF CR LF.
QByteArray responseHeader(int code, const QString& text, const QString& name, qint64 length);
// The server's own answer with a status of RFC 9110 and its reason ("HTTP/1.1 400 Bad Request"):
// 400, 405 (with Allow), 408, 411, 413, 414, 431, 500, 501, 503 (with Retry-After) or 505, with a
// line of its own saying what went wrong, or the body given; the connection closes after it.
QByteArray statusAnswer(int code, const QByteArray& body = {});
// The answer to a post that sends the browser to `location`, a path with its query, to see what the
// post came to: 303 See Other (RFC 9110, 15.4.4), or 302 Found to an HTTP/1.0 client, which knows no
// 303 (RFC 1945, 9.3). Its body says the outcome in the words the page shows, for a client that
// follows no redirect, with a link to the page; the connection closes after it.
QByteArray redirectAnswer(const QByteArray& location, const QString& outcome, bool http10);
// What a head-only request (HEAD) is sent of an answer: all before its body.
QByteArray headOf(const QByteArray& answer);
// The answer saying that its connection closes after it (RFC 9112, 9.6), as every answer of the web
// booking server does; one that says so already is left as it is.
QByteArray closingAnswer(const QByteArray& answer);

// The placeholders of an HTML page filled in order: "%include" (menu.html of the folder, empty
// when it cannot be read), "%data1title" and "%data2title" (the record titles in title case),
// "%itemid", "%userid", "%message" (followed by "<BR><BR>") and "%dueback" ("%2F" read as "/").
QByteArray fillPlaceholders(QByteArray page, const QString& folder, const PageValues& values);

// The 404 answer with the folder's htmlfile2.html and its length; nothing when it cannot be read.
std::optional<QByteArray> errorAnswer(const QString& folder);

// A booking page of the web folder, read whole before anything is booked, so that a booking made
// is answered as made; or what answers when it cannot be read: the error answer for no such page
// (or one that leads outside the folder), the unavailable answer (logged) for one that is there but
// cannot be read now.
struct BookingPage {
    QString name;  // "default.html" for a name shorter than two characters
    std::optional<QByteArray> bytes;
    std::optional<QByteArray> otherwise;  // the answer when there are no bytes (may be none)
};
BookingPage readBookingPage(const QString& folder, const QString& pageName, WebLog& log);
// The 200 answer with the page read and its length, placeholders filled in HTML pages.
QByteArray bookingPageAnswer(const BookingPage& page, const QString& folder, const PageValues& values);

// The 404 answer of a file request for which there is no file.
QByteArray fileNotFoundAnswer();

}  // namespace ambrel::sharing
