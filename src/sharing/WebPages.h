#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// What the web booking pages send: status lines and content types, pages of the web folder with
// their placeholders filled, the booking answer and the error answer. Values that come from a
// request are HTML-escaped where they go into a page, so that a posted ID cannot put markup or
// script into the page that answers it.
namespace ambrel::sharing {

// The values of a booking page's placeholders, as the request and the booking gave them.
struct PageValues {
    QString itemid;
    QString userid;
    QString dueback;
    QString message;
};

// "image/jpeg" for names ending in "jpg", "image/gif" for "gif", else "text/html".
QByteArray contentType(const QString& name);
// "HTTP/1.1 " + the code in three digits + " " + text, CR LF, the content type, CR LF CR LF.
QByteArray responseHeader(int code, const QString& text, const QString& name);

// The placeholders of an HTML page filled in order: "%include" (menu.html of the folder, empty
// when it cannot be read), "%data1title" and "%data2title" (the record titles in title case),
// "%itemid", "%userid", "%message" (followed by "<BR><BR>") and "%dueback" ("%2F" read as "/").
QByteArray fillPlaceholders(QByteArray page, const QString& folder, const PageValues& values);

// The 404 answer with the folder's htmlfile2.html and its length; nothing when it cannot be read.
std::optional<QByteArray> errorAnswer(const QString& folder);
// The 200 answer with the named page and its length, placeholders filled in HTML pages; the error
// answer when there is no such page or it lies outside the folder; the unavailable answer when it
// is there but cannot be read.
std::optional<QByteArray> bookingPageAnswer(const QString& folder, const QString& pageName, const PageValues& values);

// The 404 answer of a file request for which there is no file.
QByteArray fileNotFoundAnswer();
// Writes to the log that a file of the web folder could not be sent, and why; once a minute at
// most, since a crowd would otherwise fill the log.
void logUnsent(const QString& name, const QString& cause);
// The 503 answer, with Retry-After, of a request for a file that is there but cannot be opened now
// (no descriptor free, say), logged (logUnsent); a missing file is the 404 answer.
QByteArray unavailableAnswer(const QString& name, const QString& cause);
// The 500 answer of a request that failed on the way: that the booking could not be made (or the
// request answered) and a short reference ("7f3a9c") under which the log keeps the cause. The cause
// itself (database, driver and file details) is nobody's business on the network.
QByteArray failureAnswer(bool booking, const QString& cause);

}  // namespace ambrel::sharing
