#include "sharing/HttpRequest.h"

#include "platform/Text.h"

#include <QUrl>

#include <algorithm>
#include <cctype>
#include <limits>

namespace ambrel::sharing {

namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// RFC 9110, 5.6.2: the characters of a token (a method, a field name).
bool isToken(QByteArrayView text) {
    static constexpr QByteArrayView kMarks = "!#$%&'*+-.^_`|~";
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || kMarks.contains(c);
    });
}

// RFC 3986, 2 and RFC 9112, 3.2: a request target is made of visible characters; a control byte
// (a NUL, a tab, DEL) is no part of any form of it.
bool hasControlByte(QByteArrayView text) {
    return std::any_of(text.begin(), text.end(), [](char c) { return uchar(c) < 0x20 || uchar(c) == 0x7f; });
}

// RFC 9112, 2.3: "HTTP/" DIGIT "." DIGIT.
bool isVersion(QByteArrayView text) {
    return text.size() == 8 && text.first(5).compare("HTTP/", Qt::CaseInsensitive) == 0 &&
           std::isdigit(uchar(text[5])) && text[6] == '.' && std::isdigit(uchar(text[7]));
}

// A Content-Length field's value (RFC 9110, 8.6): digits, or a list of the same digits; -1 for
// anything else (signs, blanks inside, lists that differ). A number too large for any cap is held
// at the largest.
qsizetype contentLength(QByteArrayView text) {
    qsizetype length = -1;
    for (QByteArrayView item : text.toByteArray().split(',')) {
        item = item.trimmed();
        if (item.isEmpty()) return -1;
        qsizetype value = 0;
        for (const char c : item) {
            if (c < '0' || c > '9') return -1;
            value = std::min<qsizetype>(value * 10 + (c - '0'), std::numeric_limits<qsizetype>::max() / 16);
        }
        if (length >= 0 && value != length) return -1;
        length = value;
    }
    return length;
}

// The lines of a header block, a bare LF or CR LF ending each.
QList<QByteArray> headLines(QByteArrayView head) {
    QList<QByteArray> lines = head.toByteArray().split('\n');
    for (QByteArray& line : lines) {
        if (line.endsWith('\r')) line.chop(1);
    }
    return lines;
}

}  // namespace

std::optional<QByteArray> HttpRequest::header(QByteArrayView name) const {
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0) return value;
    }
    return std::nullopt;
}

bool HttpRequest::is(QByteArrayView name) const { return method.compare(name, Qt::CaseInsensitive) == 0; }

HttpRequest parseHead(QByteArrayView head) {
    HttpRequest request;
    const QList<QByteArray> lines = headLines(head);
    request.requestLine = lines.value(0);
    const QList<QByteArray> fields = request.requestLine.split(' ');
    request.method = fields.value(0);
    request.target = fields.value(1);
    request.version = fields.value(2);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray& line = lines[i];
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0) continue;
        request.headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
    }
    return request;
}

Framing RequestFramer::refuse(int status) {
    framed_ = {.state = Framing::Refused, .status = status};
    return framed_.state;
}

Framing RequestFramer::add(QByteArrayView bytes) {
    if (framed_.state != Framing::Incomplete) return framed_.state;
    buffer_.append(bytes);
    const qsizetype size = buffer_.size();
    if (headerEnd_ < 0) {
        if (start_ < 0) {
            // RFC 9112, 2.2: empty lines before the request line are passed over.
            qsizetype at = scanFrom_;
            while (at < size &&
                   (buffer_[at] == '\n' || (buffer_[at] == '\r' && at + 1 < size && buffer_[at + 1] == '\n')))
                at += buffer_[at] == '\n' ? 1 : 2;
            searched_ += at - scanFrom_;
            scanFrom_ = at;
            // So many empty lines are no request, whatever follows them.
            if (at > limits_.headerBytes) return refuse(400);
            if (at == size || (buffer_[at] == '\r' && at + 1 == size)) return framed_.state;
            start_ = at;
        }
        if (lineEnd_ < 0) {
            const qsizetype end = buffer_.indexOf('\n', scanFrom_);
            searched_ += (end < 0 ? size : end + 1) - scanFrom_;
            if (end < 0 ? size - start_ > limits_.requestLineBytes : end - start_ > limits_.requestLineBytes)
                return refuse(414);
            if (end < 0) {
                scanFrom_ = size;
                return framed_.state;
            }
            lineEnd_ = end;
            scanFrom_ = end;
        }
        // The block ends at a line end followed by an empty line: LF LF, or LF CR LF.
        while (headerEnd_ < 0) {
            const qsizetype end = buffer_.indexOf('\n', scanFrom_);
            searched_ += (end < 0 ? size : end + 1) - scanFrom_;
            if (end < 0) {
                scanFrom_ = size;
                break;
            }
            // The bytes after it are looked at again once they have come.
            if (end + 1 == size || (buffer_[end + 1] == '\r' && end + 2 == size)) {
                scanFrom_ = end;
                break;
            }
            if (buffer_[end + 1] == '\n') {
                headerEnd_ = end + 2;
            } else if (buffer_[end + 1] == '\r' && buffer_[end + 2] == '\n') {
                headerEnd_ = end + 3;
            } else {
                scanFrom_ = end + 1;
            }
        }
        if (headerEnd_ < 0) {
            if (size >= limits_.headerBytes) return refuse(431);
            return framed_.state;
        }
        if (headerEnd_ > limits_.headerBytes) return refuse(431);
        framed_ = frameHead();
        if (framed_.state != Framing::Incomplete) return framed_.state;
    }
    if (size - headerEnd_ < bodyLength_) return framed_.state;
    framed_.request.body = buffer_.mid(headerEnd_, bodyLength_);
    framed_.consumed = headerEnd_ + bodyLength_;
    framed_.state = Framing::Complete;
    return framed_.state;
}

Framed RequestFramer::frameHead() {
    const auto refused = [](int status) { return Framed{.state = Framing::Refused, .status = status}; };
    // The head runs from the request line to the line end before the empty line.
    const qsizetype blank = buffer_[headerEnd_ - 2] == '\r' ? headerEnd_ - 2 : headerEnd_ - 1;
    const QByteArrayView head = QByteArrayView(buffer_).sliced(start_, blank - start_);
    const QList<QByteArray> lines = headLines(head.endsWith('\n') ? head.chopped(1) : head);
    // RFC 9112, 3: method SP request-target SP HTTP-version, nothing more, and no control byte in
    // the target (3.2).
    const QList<QByteArray> fields = lines.value(0).split(' ');
    if (lines.value(0).contains('\r') || fields.size() != 3 || !isToken(fields[0]) || fields[1].isEmpty() ||
        hasControlByte(fields[1]) || !isVersion(fields[2]))
        return refused(400);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray& line = lines[i];
        const qsizetype colon = line.indexOf(':');
        // RFC 9112, 5.1 and 5.2: no blank before the colon, no line folded onto the one before;
        // RFC 9112, 2.2: no CR but at the end of a line; RFC 9110, 5.5: no NUL in a value.
        if (colon <= 0 || !isToken(QByteArrayView(line).first(colon)) || line.contains('\r') || line.contains('\0'))
            return refused(400);
    }
    Framed framed{.request = parseHead(head)};
    const HttpRequest& request = framed.request;
    // RFC 9112, 3.2: an HTTP/1.1 request names its host, once; so does any request that names it.
    const auto hosts = std::count_if(request.headers.begin(), request.headers.end(), [](const auto& header) {
        return header.first.compare("Host", Qt::CaseInsensitive) == 0;
    });
    const bool oneOne = request.version[5] == '1' && request.version[7] >= '1';
    if (hosts > 1 || (hosts == 0 && oneOne)) return refused(400);
    qsizetype length = 0;
    bool lengthGiven = false;
    for (const auto& [key, value] : request.headers) {
        if (key.compare("Content-Length", Qt::CaseInsensitive) != 0) continue;
        const qsizetype given = contentLength(value);
        // Two lengths that differ leave the body's end unknown (RFC 9112, 6.3).
        if (given < 0 || (lengthGiven && given != length)) return refused(400);
        length = given;
        lengthGiven = true;
    }
    if (const std::optional<QByteArray> coding = request.header("Transfer-Encoding")) {
        // RFC 9112, 6.1 and 6.3: a length beside a transfer coding is refused; a body in chunks
        // needs its length said first (411), any other coding is not known here (501).
        if (lengthGiven) return refused(400);
        const QByteArray last = coding->split(',').constLast().trimmed();
        return refused(last.compare("chunked", Qt::CaseInsensitive) == 0 ? 411 : 501);
    }
    if (length > limits_.bodyBytes) return refused(413);
    bodyLength_ = length;
    return framed;
}

Framed frameRequest(const QByteArray& buffer, const HttpLimits& limits) {
    RequestFramer framer(limits);
    framer.add(buffer);
    return framer.framed();
}

std::optional<QByteArray> requestPath(QByteArrayView target) {
    QByteArrayView path = target;
    if (!path.startsWith('/')) {
        // RFC 9112, 3.2.2: the absolute form names the server as well; its path is what is asked.
        qsizetype after = -1;
        for (const QByteArrayView scheme : {QByteArrayView("http://"), QByteArrayView("https://")}) {
            if (path.size() >= scheme.size() && path.first(scheme.size()).compare(scheme, Qt::CaseInsensitive) == 0)
                after = scheme.size();
        }
        if (after < 0) return std::nullopt;
        const qsizetype slash = path.indexOf('/', after);
        const qsizetype query = path.indexOf('?', after);
        if (slash < 0 || (query >= 0 && query < slash)) {
            path = "/";
        } else {
            path = path.sliced(slash);
        }
    }
    // RFC 9112, 3.2.1: the query is no part of the path.
    if (const qsizetype query = path.indexOf('?'); query >= 0) path = path.first(query);
    QByteArray decoded;
    decoded.reserve(path.size());
    for (qsizetype i = 0; i < path.size(); ++i) {
        if (path[i] != '%') {
            decoded.append(path[i]);
            continue;
        }
        const int high = i + 1 < path.size() ? hexValue(path[i + 1]) : -1;
        const int low = i + 2 < path.size() ? hexValue(path[i + 2]) : -1;
        // A NUL names no file: a request that sends one is refused, escaped or not.
        if (high < 0 || low < 0 || high * 16 + low == 0) return std::nullopt;
        decoded.append(static_cast<char>(high * 16 + low));
        i += 2;
    }
    return decoded;
}

std::optional<QByteArray> queryValue(QByteArrayView target, QByteArrayView name) {
    const qsizetype query = target.indexOf('?');
    if (query < 0) return std::nullopt;
    for (const QByteArray& pair : target.sliced(query + 1).toByteArray().split('&')) {
        const qsizetype equals = pair.indexOf('=');
        if (equals >= 0 && QByteArrayView(pair).first(equals) == name) return pair.mid(equals + 1);
    }
    return std::nullopt;
}

QString decodeFormText(QByteArrayView text) {
    QByteArray decoded;
    decoded.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            decoded.append(' ');
        } else if (c == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 && hexValue(text[i + 2]) >= 0) {
            decoded.append(static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2])));
            i += 2;
        } else {
            decoded.append(c);
        }
    }
    return QString::fromUtf8(decoded);
}

BookingForm parseBookingForm(QByteArrayView body) {
    BookingForm form;
    // Browsers may end a body with a line end; it belongs to no value.
    while (body.endsWith('\n') || body.endsWith('\r')) body.chop(1);
    qsizetype from = 0;
    bool first = true;
    while (from <= body.size()) {
        qsizetype end = body.indexOf('&', from);
        if (end < 0) end = body.size();
        const QByteArrayView pair = body.sliced(from, end - from);
        from = end + 1;
        const qsizetype equals = pair.indexOf('=');
        const QByteArrayView name = equals < 0 ? pair : pair.first(equals);
        QByteArrayView value;
        if (equals >= 0) {
            value = pair.sliced(equals + 1);
            if (const qsizetype second = value.indexOf('='); second >= 0) value = value.first(second);
        }
        if (first) {
            form.action = decodeFormText(value);
            first = false;
            continue;
        }
        const QString key = decodeFormText(name);
        if (platform::sameText(key, u"userid")) {
            form.userid = decodeFormText(value);
        } else if (platform::sameText(key, u"itemid")) {
            form.itemid = decodeFormText(value);
        } else if (platform::sameText(key, u"dueback")) {
            form.dueback = decodeFormText(value).toUpper();
        } else if (platform::sameText(key, u"page")) {
            form.page = decodeFormText(value);
        }
    }
    return form;
}

QString refererPage(const HttpRequest& request) {
    const std::optional<QByteArray> referer = request.header("Referer");
    if (!referer) return {};
    const QUrl url = QUrl::fromEncoded(*referer);
    QString path = url.isValid() ? url.path(QUrl::FullyDecoded) : QString();
    while (path.startsWith(u'/')) path.remove(0, 1);
    return path;
}

}  // namespace ambrel::sharing
