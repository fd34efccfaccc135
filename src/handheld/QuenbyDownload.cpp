/*
 * Parses a download into rows and the text of the data box. parseQuenbyDownload picks the form,
 * splits the two structured ones at CR and passes the lines to timeStampedRows or xmlRows, which
 * find the base stamp and add up the records' hexadecimal offsets into moments. The plain form
 * skips all that and only has its text tidied. The lines are views into the decoded text, so that
 * text must outlive them, while the rows own their strings.
 */
#include "handheld/QuenbyDownload.h"

#include "platform/Dates.h"
#include "platform/Text.h"

#include <QDateTime>

#include <limits>

namespace ambrel::handheld {

namespace {

constexpr char16_t kDC1 = 17;
constexpr char16_t kSTX = 2;
constexpr qint64 kUnitsPerSecond = 250;
// Time offsets beyond this many seconds cannot come from a reader's memory; they end the parse.
constexpr qint64 kLongestRun = qint64(100) * 366 * 24 * 3600;

// The n-th field (from 1) of the text cut at the separator; empty when there is none.
QStringView field(QStringView text, QStringView separator, int n) {
    // For "a:b:c" cut at ":" with n = 2, start moves to 2 and end is 3, which gives "b". The last
    // field has no separator after it and runs to the end of the text.
    qsizetype start = 0;
    for (int i = 1; i < n; ++i) {
        const qsizetype at = text.indexOf(separator, start);
        if (at < 0) return {};
        start = at + separator.size();
    }
    const qsizetype end = text.indexOf(separator, start);
    return text.mid(start, end < 0 ? -1 : end - start);
}

// The leading hexadecimal number of the text; 0 when it has none, and no more than kLongestRun
// seconds' worth of units.
qint64 leadingHex(QStringView text) {
    qint64 value = 0;
    for (const QChar c : text) {
        const int digit = QStringLiteral("0123456789abcdef").indexOf(c.toLower());
        if (digit < 0) break;
        value = value * 16 + digit;
        // Stopping here keeps value from overflowing on a long run of digits, and the one extra
        // unit puts the result over the callers' limits, so that they return tooLate.
        if (value > kLongestRun * kUnitsPerSecond) return kLongestRun * kUnitsPerSecond + 1;
    }
    return value;
}

// The moment of a stamp YYMMDDhhmmss, from its numbers.
std::optional<QDateTime> stampMoment(QStringView stamp) {
    if (stamp.size() != 12) return std::nullopt;
    for (const QChar c : stamp)
        if (!c.isDigit()) return std::nullopt;
    // "240305143000" gives 24, 3 and 5 for the date and 14, 30 and 0 for the time; fullYear turns
    // the 24 into a year.
    const auto number = [&](int at) { return stamp.mid(at, 2).toInt(); };
    const QDate date(platform::fullYear(number(0)), number(2), number(4));
    const QTime time(number(6), number(8), number(10));
    if (!date.isValid() || !time.isValid()) return std::nullopt;
    return QDateTime(date, time);
}

// From the first later line (after `first`) that holds the marker, or the end.
qsizetype endOfRecords(const QList<QStringView>& lines, qsizetype first, QStringView marker) {
    for (qsizetype i = first + 1; i < lines.size(); ++i)
        if (platform::containsText(lines[i], marker)) return i;
    return lines.size();
}

platform::Status badStamp(QStringView stamp) {
    return platform::Status::failure(QStringLiteral("The time stamp \"%1\" is not a date and time.").arg(stamp));
}

platform::Status tooLate() {
    return platform::Status::failure(QStringLiteral("The scans' times run past any date a reader can hold."));
}

QString noScan(QStringView code) { return code == u"/>" ? QStringLiteral("No Scan") : code.toString(); }

platform::Result<QList<ScanRow>> timeStampedRows(const QList<QStringView>& lines) {
    // With fewer than four lines value() gives an empty view, so the stamp is empty too and is
    // refused for its length.
    const QStringView stamp = field(lines.value(3), u":", 2);
    std::optional<QDateTime> base = stampMoment(stamp);
    if (!base) return badStamp(stamp);
    QList<ScanRow> rows;
    qint64 units = 0;
    const qsizetype end = endOfRecords(lines, 5, u"Download Done");
    for (qsizetype i = 5; i < end; ++i) {
        const QStringView line = lines[i];
        // The sum stays in units and is cut to whole seconds only for each row, so fractions carry
        // over: two records of "7d" (125 units, half a second) land on seconds 0 and 1.
        units += leadingHex(field(line, QStringView(&kDC1, 1), 2));
        if (units > kLongestRun * kUnitsPerSecond) return tooLate();
        rows.append({base->addSecs(units / kUnitsPerSecond), field(line, QStringView(&kDC1, 1), 1).mid(2).toString()});
    }
    return rows;
}

platform::Result<QList<ScanRow>> xmlRows(const QList<QStringView>& lines) {
    const QStringView stamp = field(field(lines.value(4), u" ", 7), u"\"", 2);
    std::optional<QDateTime> moment =
        stamp == u"000000000000" ? std::optional(QDateTime(QDate(2000, 1, 1), QTime(1, 0))) : stampMoment(stamp);
    if (!moment) return badStamp(stamp);
    const QDateTime base = *moment;
    qint64 seconds = 0;
    QList<ScanRow> rows;
    const qsizetype end = endOfRecords(lines, 5, u"</device>");
    for (qsizetype i = 5; i < end; ++i) {
        const QStringView line = lines[i];
        if (!line.contains(u"dt=\"")) {
            // Cut at the quotes, the even fields are the quoted values: field 4 is the second
            // value of a tag without dt, and field 6 below is the third value of a tag with it.
            rows.append({std::nullopt, noScan(field(line, u"\"", 4))});
            continue;
        }
        // The reader's own time tags carry no scan.
        if (line.left(14) == u"\n<tag type=\"t\"") continue;
        // dt="1e" as the third word of the line adds 30 seconds to the sum.
        seconds += leadingHex(field(field(line, u" ", 3), u"\"", 2));
        if (seconds > kLongestRun) return tooLate();
        rows.append({base.addSecs(seconds), noScan(field(line, u"\"", 6))});
    }
    return rows;
}

QString withoutSTX(QString text) {
    text.remove(kSTX);
    return text;
}

}  // namespace

QString withMakerNames(QString text) {
    text.replace(QStringLiteral("Vode"), QStringLiteral("Quenby"), Qt::CaseInsensitive);
    text.replace(QStringLiteral("Zavuzidarod"), QStringLiteral("Orvandel"), Qt::CaseInsensitive);
    return text;
}

// "chk: " must match in letter case; "Download Done" need not.
bool hasEndMarker(const QByteArray& received) {
    return received.contains("chk: ") || QString::fromLatin1(received).contains(u"Download Done", Qt::CaseInsensitive);
}

platform::Result<QuenbyDownload> parseQuenbyDownload(const QByteArray& received) {
    const QString text = QString::fromLatin1(received);
    QuenbyDownload download;
    if (platform::containsText(field(text, u"\r", 2), u"Config :5B01")) {
        download.form = QuenbyDownload::Form::TimeStamped;
    } else if (platform::containsText(text, u"</device>") || platform::containsText(text, u"?xml")) {
        download.form = QuenbyDownload::Form::Xml;
    } else {
        download.boxText = withoutSTX(withMakerNames(text));
        return download;
    }
    // The parsers' fixed line positions count from the maker's name, so whatever came before it is
    // cut off. An index of 0 or -1 leaves the text whole.
    QStringView from = text;
    if (const qsizetype vode = platform::indexOfText(text, u"Vode"); vode > 0) from = from.mid(vode);
    QList<QStringView> lines = from.split(u'\r');
    // The text's last CR ends its last line; nothing after it is a line of its own.
    if (lines.size() > 1 && (lines.last().isEmpty() || lines.last() == u"\n")) lines.removeLast();
    platform::Result<QList<ScanRow>> rows =
        download.form == QuenbyDownload::Form::TimeStamped ? timeStampedRows(lines) : xmlRows(lines);
    if (!rows) return rows.status();
    download.rows = std::move(rows.value());
    for (const ScanRow& row : download.rows) download.boxText += scanLine(row) + u'\r';
    return download;
}

}  // namespace ambrel::handheld
