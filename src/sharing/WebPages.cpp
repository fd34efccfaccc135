/*
 * Builds the HTTP answers of the web pages as byte arrays. answer() joins header and body and
 * takes the length from the body itself, while responseHeader() trusts the length it is given. A
 * booking page takes two steps: readBookingPage() loads the bytes or picks the answer to send
 * instead, and bookingPageAnswer() later fills in the loaded bytes. Answers built with kCloses
 * announce the close themselves; closingAnswer() adds that line to the others.
 */
#include "sharing/WebPages.h"

#include "core/Init.h"
#include "core/RecordWords.h"
#include "platform/Result.h"
#include "platform/Text.h"
#include "sharing/WebFolder.h"
#include "sharing/WebLog.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <iterator>
#include <utility>

namespace ambrel::sharing {

namespace {

// The reasons of RFC 9110, 15, and what the server's own answer says of each.
struct Status {
    int code;
    const char* reason;
    const char* said;
    // Written without CR LF at either end; statusAnswer() puts the one before it, and answer() the
    // one after.
    const char* header = nullptr;  // a further header line
};
constexpr Status kStatuses[] = {
    {400, "Bad Request", "The request could not be read."},
    {405, "Method Not Allowed", "This server answers GET, HEAD and POST only.", "Allow: GET, HEAD, POST"},
    {408, "Request Timeout", "The request did not arrive in time."},
    {411, "Length Required", "A request body must say its length."},
    {413, "Content Too Large", "The request body is too large."},
    {414, "URI Too Long", "The request line is too long."},
    {431, "Request Header Fields Too Large", "The request headers are too large."},
    {500, "Internal Server Error", "The request could not be answered."},
    {501, "Not Implemented", "This server does not know the request's method or coding."},
    {503, "Service Unavailable", "The server is busy just now. Please try again in a moment.", "Retry-After: 5"},
    {505, "HTTP Version Not Supported", "This server speaks HTTP/1.1 only."},
};

// A file that is there, read whole, or why it cannot be.
platform::Result<QByteArray> readThere(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return platform::Result<QByteArray>::failure(file.errorString());
    QByteArray bytes = file.readAll();
    // readAll() returns what it got before an error, so only this test tells a short read from a
    // whole file.
    if (file.error() != QFileDevice::NoError) return platform::Result<QByteArray>::failure(file.errorString());
    return bytes;
}

QByteArray escaped(const QString& value) { return value.toHtmlEscaped().toUtf8(); }

// RFC 9112, 9.6: an answer after which the server closes says so, so that no client sends another
// request on the connection. The booking pages' answers keep their own form (the port-80 pages
// leave their connection open).
constexpr QByteArrayView kCloses = "\r\nConnection: close";

QByteArray answer(const QByteArray& statusLine, const QByteArray& type, const QByteArray& body,
                  QByteArrayView more = {}) {
    // `more` follows the length directly, so it has to begin with its own CR LF and end without
    // one, as kCloses does. A line break too many would end the header early.
    return statusLine + "\r\nContent-Type: " + type + "\r\nContent-Length: " + QByteArray::number(body.size()) +
           more.toByteArray() + "\r\n\r\n" + body;
}

const Status& status(int code) {
    const auto found = std::find_if(std::begin(kStatuses), std::end(kStatuses),
                                    [code](const Status& row) { return row.code == code; });
    // A code without a row gets the first one, 400. statusAnswer() prints the row's code and not
    // the one asked for, so that code and reason always belong together.
    return found != std::end(kStatuses) ? *found : kStatuses[0];
}

}  // namespace

QByteArray contentType(const QString& name) {
    if (platform::endsWithText(name, u"jpg")) return "image/jpeg";
    if (platform::endsWithText(name, u"gif")) return "image/gif";
    return "text/html";
}

QByteArray responseHeader(int code, const QString& text, const QString& name, qint64 length) {
    return "HTTP/1.1 " + QByteArray::number(code).rightJustified(3, '0') + ' ' + text.toUtf8() +
           "\r\nContent-Type: " + contentType(name) + "\r\nContent-Length: " + QByteArray::number(length) +
           kCloses.toByteArray() + "\r\n\r\n";
}

QByteArray statusAnswer(int code, const QByteArray& body) {
    const Status& row = status(code);
    const QByteArray statusLine = "HTTP/1.1 " + QByteArray::number(row.code) + ' ' + row.reason;
    const QByteArray text = body.isEmpty() ? QByteArray("<p>") + row.said + "</p>" : body;
    if (row.header == nullptr) return answer(statusLine, "text/html", text, kCloses);
    // The further header travels behind the status line, since answer() starts its own part with
    // CR LF: 503 gives "HTTP/1.1 503 Service Unavailable", then "Retry-After: 5", then the content
    // type.
    return answer(statusLine + "\r\n" + row.header, "text/html", text, kCloses);
}

QByteArray redirectAnswer(const QByteArray& location, const QString& outcome, bool http10) {
    const QByteArray status = http10 ? "HTTP/1.1 302 Found" : "HTTP/1.1 303 See Other";
    // Only the outcome is escaped here. The location goes as given into both the header and the
    // link, so the caller has to pass it already encoded for both.
    return answer(status + "\r\nLocation: " + location, "text/html",
                  "<p>" + escaped(outcome) + "</p>\r\n<p><a href=\"" + location + "\">The booking's page</a></p>",
                  kCloses);
}

QByteArray headOf(const QByteArray& answer) {
    const qsizetype end = answer.indexOf("\r\n\r\n");
    // The 4 bytes are the blank line's CR LF CR LF, which a header needs to be complete. The
    // length still names the body left out, as HEAD allows.
    return end < 0 ? answer : answer.first(end + 4);
}

QByteArray closingAnswer(const QByteArray& answer) {
    const qsizetype end = answer.indexOf("\r\n\r\n");
    // Only the part before the blank line is searched, so the same words in a body do not count.
    // The leading CR LF ties the match to the start of a header line. Bytes without a blank line
    // have no place to insert at and come back unchanged.
    if (end < 0 || QByteArrayView(answer).first(end).contains("\r\nConnection:")) return answer;
    QByteArray closing = answer;
    return closing.insert(end, kCloses);
}

QByteArray fillPlaceholders(QByteArray page, const QString& folder, const PageValues& values) {
    if (!page.contains('%')) return page;
    // The menu goes in before the pass below, so placeholders inside menu.html are filled as well.
    // An "%include" in the menu itself is not expanded again: replace() does not search what it
    // has put in, and the pass has no entry for it.
    if (page.contains("%include")) {
        const std::optional<QFileInfo> menu = webEntry(folder, {QStringLiteral("menu.html")});
        page.replace("%include", menu ? readThere(menu->filePath()).valueOr(QByteArray()) : QByteArray());
    }
    QString due = values.dueback;
    due.replace(QStringLiteral("%2F"), QStringLiteral("/"));
    const std::pair<QByteArrayView, QByteArray> fills[] = {
        {"%data1title", init::itemWord().toHtmlEscaped().toUtf8()},
        {"%data2title", init::userWord().toHtmlEscaped().toUtf8()},
        {"%itemid", escaped(values.itemid)},
        {"%userid", escaped(values.userid)},
        {"%message", escaped(values.message) + "<BR><BR>"},
        {"%dueback", escaped(due)},
    };
    // One pass over the page: a value put in is never read again for placeholders, so that a
    // posted ID cannot bring in another field's value.
    QByteArray filled;
    filled.reserve(page.size());
    qsizetype from = 0;
    for (qsizetype at = page.indexOf('%'); at >= 0; at = page.indexOf('%', from)) {
        filled.append(page.constData() + from, at - from);
        const QByteArrayView rest = QByteArrayView(page).sliced(at);
        const auto fill = std::find_if(std::begin(fills), std::end(fills),
                                       [&](const auto& entry) { return rest.startsWith(entry.first); });
        // A "%" that starts no placeholder is copied alone and the search goes on at the next
        // byte. In "50%%itemid" the first "%" stays and the second still begins "%itemid".
        if (fill == std::end(fills)) {
            filled.append('%');
            from = at + 1;
        } else {
            filled.append(fill->second);
            // Skips the placeholder in the page, not the value's length in the output: in
            // "a%itemidb" the match is at 1 and 7 bytes long, so copying goes on at 8 with "b".
            from = at + fill->first.size();
        }
    }
    filled.append(page.constData() + from, page.size() - from);
    return filled;
}

std::optional<QByteArray> errorAnswer(const QString& folder) {
    const std::optional<QFileInfo> file = webEntry(folder, {QStringLiteral("htmlfile2.html")});
    if (!file || !file->isFile()) return std::nullopt;
    const platform::Result<QByteArray> body = readThere(file->filePath());
    if (!body) return std::nullopt;
    // Built without kCloses, so the answer does not announce a close unless it goes through
    // closingAnswer().
    return answer("HTTP/1.1 404 Not Found", "text/html", *body);
}

BookingPage readBookingPage(const QString& folder, const QString& pageName, WebLog& log) {
    BookingPage page{.name = pageName.size() < 2 ? QStringLiteral("default.html") : pageName};
    QString unreadable;
    const std::optional<QFileInfo> file = pageFile(folder, pageName, &unreadable);
    if (!file) {
        // An empty `unreadable` means the walk itself found no such file, hence the 404. With a
        // cause set the page may exist, so the client gets the 503 and can try again.
        page.otherwise =
            unreadable.isEmpty() ? errorAnswer(folder) : log.loggedUnavailableAnswer(page.name, unreadable);
        return page;
    }
    platform::Result<QByteArray> bytes = readThere(file->filePath());
    if (!bytes) {
        page.otherwise = file->exists() ? log.loggedUnavailableAnswer(page.name, bytes.reason()) : errorAnswer(folder);
        return page;
    }
    page.bytes = std::move(*bytes);
    return page;
}

QByteArray bookingPageAnswer(const BookingPage& page, const QString& folder, const PageValues& values) {
    // Without bytes this would be a 200 with nothing loaded in it, so callers look at `bytes`
    // first and send `otherwise` when it is empty.
    QByteArray body = page.bytes.value_or(QByteArray());
    // Other files go out byte for byte: a picture may hold "%" bytes by chance, and filling it
    // would damage it.
    if (platform::endsWithText(page.name, u"html")) body = fillPlaceholders(body, folder, values);
    return answer("HTTP/1.1 200 OK", contentType(page.name), body);
}

QByteArray fileNotFoundAnswer() {
    const QByteArray body = "<p>The requested file could not be found.</p>";
    // Goes through responseHeader(), so unlike the 404 of errorAnswer() it says that the
    // connection closes.
    return responseHeader(404, QStringLiteral("File not found."), QString(), body.size()) + body;
}

}  // namespace ambrel::sharing
