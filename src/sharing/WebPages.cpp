#include "sharing/WebPages.h"

#include "core/Init.h"
#include "core/RecordWords.h"
#include "platform/Text.h"
#include "sharing/WebFolder.h"

#include "platform/Application.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>

#include <algorithm>
#include <iterator>
#include <utility>

namespace ambrel::sharing {

namespace {

// Files that cannot be sent are logged once a minute at most.
constexpr int kUnsentLineMilliseconds = 60000;

// A file that is there, read whole, or why it cannot be.
platform::Result<QByteArray> readThere(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return platform::Result<QByteArray>::failure(file.errorString());
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) return platform::Result<QByteArray>::failure(file.errorString());
    return bytes;
}

QByteArray escaped(const QString& value) { return value.toHtmlEscaped().toUtf8(); }

QByteArray answer(const QByteArray& statusLine, const QByteArray& type, const QByteArray& body) {
    return statusLine + "\r\nContent-Type: " + type + "\r\nContent-Length: " + QByteArray::number(body.size()) +
           "\r\n\r\n" + body;
}

}  // namespace

QByteArray contentType(const QString& name) {
    if (platform::endsWithText(name, u"jpg")) return "image/jpeg";
    if (platform::endsWithText(name, u"gif")) return "image/gif";
    return "text/html";
}

QByteArray responseHeader(int code, const QString& text, const QString& name) {
    return "HTTP/1.1 " + QByteArray::number(code).rightJustified(3, '0') + ' ' + text.toUtf8() +
           "\r\nContent-Type: " + contentType(name) + "\r\n\r\n";
}

QByteArray fillPlaceholders(QByteArray page, const QString& folder, const PageValues& values) {
    if (!page.contains('%')) return page;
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
        if (fill == std::end(fills)) {
            filled.append('%');
            from = at + 1;
        } else {
            filled.append(fill->second);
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
    return answer("HTTP/1.1 404 Not Found", "text/html", *body);
}

std::optional<QByteArray> bookingPageAnswer(const QString& folder, const QString& pageName, const PageValues& values) {
    const QString name = pageName.size() < 2 ? QStringLiteral("default.html") : pageName;
    QString unreadable;
    const std::optional<QFileInfo> file = pageFile(folder, pageName, &unreadable);
    if (!file) return unreadable.isEmpty() ? errorAnswer(folder) : unavailableAnswer(name, unreadable);
    platform::Result<QByteArray> body = readThere(file->filePath());
    if (!body) return file->exists() ? unavailableAnswer(name, body.reason()) : errorAnswer(folder);
    if (platform::endsWithText(name, u"html")) *body = fillPlaceholders(*body, folder, values);
    return answer("HTTP/1.1 200 OK", contentType(name), *body);
}

QByteArray fileNotFoundAnswer() {
    return responseHeader(404, QStringLiteral("File not found."), QString()) +
           "<p>The requested file could not be found.</p>";
}

void logUnsent(const QString& name, const QString& cause) {
    static QElapsedTimer lastLine;
    if (lastLine.isValid() && !lastLine.hasExpired(kUnsentLineMilliseconds)) return;
    lastLine.start();
    platform::logFailure(u"Web booking server", QStringLiteral("%1 could not be sent: %2").arg(name, cause));
}

QByteArray unavailableAnswer(const QString& name, const QString& cause) {
    logUnsent(name, cause);
    return "HTTP/1.1 503 Service Unavailable\r\nRetry-After: 5\r\nContent-Type: text/html\r\n\r\n"
           "<p>The file cannot be sent just now. Please try again in a moment.</p>";
}

QByteArray failureAnswer(bool booking, const QString& cause) {
    const QString reference =
        QStringLiteral("%1").arg(QRandomGenerator::global()->bounded(0x1000000), 6, 16, QChar(u'0'));
    platform::logFailure(u"Web booking server", QStringLiteral("reference %1: %2").arg(reference, cause));
    const QByteArray what = booking ? "The booking could not be made." : "The request could not be answered.";
    return responseHeader(500, QStringLiteral("Internal Server Error"), QString()) + "<p>" + what +
           "<br>Reference: " + reference.toUtf8() + "</p>";
}

}  // namespace ambrel::sharing
