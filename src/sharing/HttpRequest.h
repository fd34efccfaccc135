#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

// One HTTP request as the web booking server takes it from a connection (RFC 9112): framed by its
// header block and its Content-Length, with caps on both, so that a peer can neither hold a
// connection with an endless request nor make the program keep it in memory. Lines may end with
// CR LF or a bare LF (RFC 9112, 2.2).
namespace ambrel::sharing {

struct HttpLimits {
    qsizetype requestLineBytes = 8 * 1024;  // RFC 9112, 3: at least 8,000 octets
    qsizetype headerBytes = 16 * 1024;      // request line and headers, blank line included
    qsizetype bodyBytes = 64 * 1024;        // a booking form is a few hundred bytes
};

struct HttpRequest {
    QByteArray requestLine;
    QByteArray method;
    QByteArray target;   // the second field of the request line, as sent
    QByteArray version;  // "HTTP/1.1"
    QList<std::pair<QByteArray, QByteArray>> headers;
    QByteArray body;

    // The first header of that name (names compare without regard to case), trimmed.
    std::optional<QByteArray> header(QByteArrayView name) const;
    // The method is that one (without regard to case).
    bool is(QByteArrayView method) const;
};

enum class Framing {
    Incomplete,  // wait for more bytes
    Complete,    // `request` holds the request; `consumed` bytes of the buffer are its own
    Refused,     // answered with `status` and closed: over a cap, or not a request HTTP can read (a NUL in
                 // its target or a header, an HTTP/1.1 request without its Host, two Host lines)
};

struct Framed {
    Framing state = Framing::Incomplete;
    HttpRequest request;
    qsizetype consumed = 0;
    // Of a refusal: 400 (malformed), 411 (a body in chunks), 413 (a body over the cap), 414 (a
    // request line over its cap), 431 (headers over the cap) or 501 (a transfer coding unknown).
    int status = 0;
};

// The request line and headers of a header block (without its blank line), as sent.
HttpRequest parseHead(QByteArrayView head);

// Frames the first request of a connection as its bytes come, in whatever pieces: the blank line is
// looked for only among the bytes that came since the last look (and the two before them), and the
// header block is read once, so that a request trickled a byte at a time costs time in proportion to
// its size. Once framed (complete or refused), later bytes change nothing.
class RequestFramer {
public:
    explicit RequestFramer(const HttpLimits& limits = {}) : limits_(limits) {}
    // Adds the bytes that came next; the framing of all that came.
    Framing add(QByteArrayView bytes);
    const Framed& framed() const { return framed_; }
    // Bytes taken so far.
    qsizetype size() const { return buffer_.size(); }
    // Bytes looked at in the search for the ends of lines, however often: the cost of framing.
    qint64 searched() const { return searched_; }

private:
    Framed frameHead();
    Framing refuse(int status);

    HttpLimits limits_;
    QByteArray buffer_;
    qsizetype start_ = -1;      // of the request line, once the empty lines before it are passed
    qsizetype lineEnd_ = -1;    // of the request line, once found
    qsizetype scanFrom_ = 0;    // the blank line does not begin before this
    qsizetype headerEnd_ = -1;  // after the blank line, once found
    qsizetype bodyLength_ = 0;
    qint64 searched_ = 0;
    Framed framed_;
};

// The first request in `buffer`.
Framed frameRequest(const QByteArray& buffer, const HttpLimits& limits = {});

// The path of a request target (RFC 9112, 3.2): of the origin form ("/a%20b.html?x=1") or the
// absolute form ("http://host/a.html"), without its query, with every "%" and two hexadecimal
// digits decoded to one byte ("+" stays "+"). Nothing for any other form ("menu.html", "*"), a "%"
// without two hexadecimal digits after it, or "%00".
std::optional<QByteArray> requestPath(QByteArrayView target);

// The value of the first pair of that name in the query of a request target, as sent
// ("/Bookout.html?booking=7f3a", "booking": "7f3a"); nothing without one.
std::optional<QByteArray> queryValue(QByteArrayView target, QByteArrayView name);

// "%" escapes and "+" for a blank decoded, as forms and Referer addresses send them; a "%" without
// two hexadecimal digits stays as it is. The bytes are read as UTF-8.
QString decodeFormText(QByteArrayView text);

// The booking form: the first pair's value is the action (its name is not looked at); the later
// pairs set the user ID, the item ID, the due-back text and the page that answers, a later pair of
// a name replacing an earlier one. A value is the text between the first and a second "=".
struct BookingForm {
    QString action;
    QString userid;
    QString itemid;
    QString dueback;  // in capitals, as the booking step takes dates
    QString page;
};
BookingForm parseBookingForm(QByteArrayView body);

// The page that a post names in its Referer header ("http://host:2080/sub/Bookout.html"), as a
// name under the web folder ("sub/Bookout.html"); empty without one.
QString refererPage(const HttpRequest& request);

}  // namespace ambrel::sharing
