/*
 * Writes scan rows as lines of the data box and reads such lines back, taking a line that does not
 * parse as a bare code.
 */
#include "handheld/ScanLines.h"

#include "platform/Dates.h"

namespace ambrel::handheld {

QString longTime(const QTime& time) { return time.toString(QStringLiteral("HH:mm:ss")); }

QString scanLine(const ScanRow& row) {
    if (!row.scanned) return row.code;
    return platform::shortDate(row.scanned->date()) + u',' + longTime(row.scanned->time()) + u',' + row.code;
}

QList<QString> scanLines(QStringView boxText) {
    QList<QString> lines;
    for (QStringView line : boxText.split(u'\r')) {
        if (line.startsWith(u'\n')) line = line.mid(1);
        lines << line.toString();
    }
    // Text that ends in a line end leaves one empty last piece: "A\r\nB\r\n" gives A and B, while
    // blank lines before the end stay.
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

ScanRow readScanLine(QStringView line) {
    const QList<QStringView> fields = line.split(u',');
    if (fields.size() == 3) {
        const std::optional<QDate> date = platform::parseShortDate(fields[0].trimmed());
        // A single H also reads one-digit hours, so 9:05:00 passes as well as 09:05:00.
        const QTime time = QTime::fromString(fields[1].trimmed().toString(), QStringLiteral("H:mm:ss"));
        if (date && time.isValid()) return {QDateTime(*date, time), fields[2].trimmed().toString()};
    }
    return {std::nullopt, line.trimmed().toString()};
}

}  // namespace ambrel::handheld
