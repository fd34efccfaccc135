#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

// One HTTP request as the web booking server takes it from a connection: framed by its header
// block and its Content-Length, with caps on both, so that a peer can neither hold a connection
// with an endless request nor make the program keep it in memory.
namespace ambrel::sharing {

struct HttpLimits {
    qsizetype headerBytes = 16 * 1024;  // request line and headers, blank line included
    qsizetype bodyBytes = 64 * 1024;    // a booking form is a few hundred bytes
};

struct HttpRequest {
    QByteArray requestLine;
    QByteArray method;
    QByteArray target;  // the second field of the request line, as sent
    QList<std::pair<QByteArray, QByteArray>> headers;
    QByteArray body;

    // The first header of that name (names compare without regard to case), trimmed.
    std::optional<QByteArray> header(QByteArrayView name) const;
    // A form post: the method starts with "PO".
    bool isPost() const;
};

enum class Framing {
    Incomplete,  // wait for more bytes
    Complete,    // `request` holds the request; `consumed` bytes of the buffer are its own
    TooLarge,    // over a cap
    Malformed,   // a length that is no number, or a body in chunks
};

struct Framed {
    Framing state = Framing::Incomplete;
    HttpRequest request;
    qsizetype consumed = 0;
};

// The request line and headers of a header block (without its blank line).
HttpRequest parseHead(QByteArrayView head);

// Frames the first request of a connection as its bytes come, in whatever pieces: the blank line is
// looked for only among the bytes that came since the last look (and the three before them), and the
// header block is read once, so that a request trickled a byte at a time costs time in proportion to
// its size. Once framed (complete, too large or malformed), later bytes change nothing.
class RequestFramer {
public:
    explicit RequestFramer(const HttpLimits& limits = {}) : limits_(limits) {}
    // Adds the bytes that came next; the framing of all that came.
    Framing add(QByteArrayView bytes);
    const Framed& framed() const { return framed_; }
    // Bytes taken so far.
    qsizetype size() const { return buffer_.size(); }

private:
    Framed frameHead();

    HttpLimits limits_;
    QByteArray buffer_;
    qsizetype searched_ = 0;    // the blank line does not begin before this
    qsizetype headerEnd_ = -1;  // after the blank line, once found
    qsizetype bodyLength_ = 0;
    Framed framed_;
};

// The first request in `buffer`.
Framed frameRequest(const QByteArray& buffer, const HttpLimits& limits = {});

// The path of a request line: its second field with every "%" and two hexadecimal digits decoded
// to one byte ("+" stays "+"). Nothing for a line of fewer than three fields separated by single
// blanks, an empty path, or a "%" without two hexadecimal digits after it.
std::optional<QByteArray> requestPath(QByteArrayView requestLine);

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
