#include "sharing/HttpRequest.h"

#include "platform/Text.h"

#include <QUrl>

#include <algorithm>

namespace ambrel::sharing {

namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The digits of a Content-Length, or nothing for anything else (signs, blanks inside, overflow).
std::optional<qsizetype> contentLength(QByteArrayView text) {
    if (text.isEmpty() || text.size() > 18) return std::nullopt;
    qsizetype length = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        length = length * 10 + (c - '0');
    }
    return length;
}

}  // namespace

std::optional<QByteArray> HttpRequest::header(QByteArrayView name) const {
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0) return value;
    }
    return std::nullopt;
}

bool HttpRequest::isPost() const { return method.left(2).compare("PO", Qt::CaseInsensitive) == 0; }

HttpRequest parseHead(QByteArrayView head) {
    HttpRequest request;
    const QList<QByteArray> lines = head.toByteArray().split('\n');
    request.requestLine = lines.value(0);
    if (request.requestLine.endsWith('\r')) request.requestLine.chop(1);
    const QList<QByteArray> fields = request.requestLine.split(' ');
    request.method = fields.value(0);
    request.target = fields.value(1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        QByteArray line = lines[i];
        if (line.endsWith('\r')) line.chop(1);
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0) continue;
        request.headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
    }
    return request;
}

Framing RequestFramer::add(QByteArrayView bytes) {
    if (framed_.state != Framing::Incomplete) return framed_.state;
    buffer_.append(bytes);
    if (headerEnd_ < 0) {
        const qsizetype end = buffer_.indexOf("\r\n\r\n", searched_);
        if (end < 0) {
            searched_ = std::max<qsizetype>(0, buffer_.size() - 3);
            if (buffer_.size() >= limits_.headerBytes) framed_.state = Framing::TooLarge;
            return framed_.state;
        }
        headerEnd_ = end + 4;
        framed_ = frameHead();
        if (framed_.state != Framing::Incomplete) return framed_.state;
    }
    if (buffer_.size() - headerEnd_ < bodyLength_) return framed_.state;
    framed_.request.body = buffer_.mid(headerEnd_, bodyLength_);
    framed_.consumed = headerEnd_ + bodyLength_;
    framed_.state = Framing::Complete;
    return framed_.state;
}

Framed RequestFramer::frameHead() {
    Framed framed;
    if (headerEnd_ > limits_.headerBytes) {
        framed.state = Framing::TooLarge;
        return framed;
    }
    framed.request = parseHead(QByteArrayView(buffer_).first(headerEnd_ - 4));
    const HttpRequest& request = framed.request;
    if (request.header("Transfer-Encoding")) {
        framed.state = Framing::Malformed;
        return framed;
    }
    qsizetype length = 0;
    for (const auto& [key, value] : request.headers) {
        if (key.compare("Content-Length", Qt::CaseInsensitive) != 0) continue;
        const std::optional<qsizetype> given = contentLength(value);
        // Two lengths that differ leave the body's end unknown (RFC 9112, 6.3).
        if (!given || (length != 0 && *given != length)) {
            framed.state = Framing::Malformed;
            return framed;
        }
        length = *given;
    }
    if (length > limits_.bodyBytes) {
        framed.state = Framing::TooLarge;
        return framed;
    }
    bodyLength_ = length;
    return framed;
}

Framed frameRequest(const QByteArray& buffer, const HttpLimits& limits) {
    RequestFramer framer(limits);
    framer.add(buffer);
    return framer.framed();
}

std::optional<QByteArray> requestPath(QByteArrayView requestLine) {
    const QList<QByteArrayView> fields = [&] {
        QList<QByteArrayView> parts;
        qsizetype from = 0;
        for (qsizetype at = requestLine.indexOf(' '); at >= 0; at = requestLine.indexOf(' ', from)) {
            parts.append(requestLine.sliced(from, at - from));
            from = at + 1;
        }
        parts.append(requestLine.sliced(from));
        return parts;
    }();
    if (fields.size() < 3 || fields[1].isEmpty()) return std::nullopt;
    const QByteArrayView path = fields[1];
    QByteArray decoded;
    decoded.reserve(path.size());
    for (qsizetype i = 0; i < path.size(); ++i) {
        if (path[i] != '%') {
            decoded.append(path[i]);
            continue;
        }
        const int high = i + 1 < path.size() ? hexValue(path[i + 1]) : -1;
        const int low = i + 2 < path.size() ? hexValue(path[i + 2]) : -1;
        if (high < 0 || low < 0) return std::nullopt;
        decoded.append(static_cast<char>(high * 16 + low));
        i += 2;
    }
    return decoded;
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
