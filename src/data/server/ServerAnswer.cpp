/*
 * Judges from the raw bytes whether an answer is complete and whether it succeeded, then takes a
 * query answer apart. A reader gathers bytes until queryComplete() holds, asks querySucceeded(),
 * and only then calls parseQuery(), which cuts off the closing "OK" without looking for it.
 * parseQuery() gives the rows twice: as decoded values through splitLines(), and as undecoded
 * bytes in rowsText.
 */
#include "data/server/ServerAnswer.h"

#include "platform/Text.h"

namespace ambrel::databaseutils {

namespace {

QByteArray okMark() { return QByteArrayLiteral("OK\r\n\r\n"); }

// Where the first line ends: the first CR outside quotes, or -1.
qsizetype firstLineEnd(const QByteArray& bytes) {
    // A doubled quote flips this twice and so leaves it as it was; a CR inside a quoted field name
    // is passed over.
    bool quoted = false;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '"')
            quoted = !quoted;
        else if (bytes[i] == '\r' && !quoted)
            return i;
    }
    return -1;
}

}  // namespace

bool ServerAnswer::endsWithMark(const QByteArray& bytes) { return bytes.endsWith(endMark()); }

bool ServerAnswer::queryComplete(const QByteArray& bytes) {
    // Doubled quotes inside a value keep the count even, so an odd count means a value is open.
    return endsWithMark(bytes) && bytes.count('"') % 2 == 0;
}

bool ServerAnswer::querySucceeded(const QByteArray& bytes) {
    return bytes.size() >= okMark().size() &&
           platform::sameText(QString::fromLatin1(bytes.right(okMark().size())), QString::fromLatin1(okMark()));
}

bool ServerAnswer::greetingAccepted(const QByteArray& bytes) {
    return platform::startsWithText(QString::fromLatin1(bytes.left(2)), u"OK");
}

bool ServerAnswer::statementRefused(const QByteArray& bytes) {
    return platform::startsWithText(platform::textFromFileBytes(bytes.left(5)), u"Error");
}

QString ServerAnswer::text(const QByteArray& bytes) {
    QByteArray body = bytes;
    if (endsWithMark(body)) body.chop(endMark().size());
    return platform::textFromFileBytes(body).trimmed();
}

ServerAnswer ServerAnswer::parseQuery(const QByteArray& bytes) {
    ServerAnswer answer;
    // The answer must be at least as long as the mark, which querySucceeded() has established.
    const QByteArray body = bytes.chopped(okMark().size());
    QList<QStringList> lines = splitLines(platform::textFromFileBytes(body));
    if (!lines.isEmpty()) answer.names = lines.takeFirst();
    answer.rows = std::move(lines);

    // Between the CR after the field names and the CR that ends the last row.
    const qsizetype headerEnd = firstLineEnd(bytes);
    // For "ID", CR, "1", CR, "2", CR and the mark, 13 bytes in all, headerEnd is 2 and rowsEnd is
    // 6, so bytes 3 to 5 are taken and the CR is added again below. Without rows both are the same
    // place, and only that CR remains.
    const qsizetype rowsEnd = bytes.size() - okMark().size() - 1;
    if (headerEnd >= 0 && rowsEnd > headerEnd + 1) answer.rowsText = bytes.mid(headerEnd + 1, rowsEnd - headerEnd - 1);
    answer.rowsText += '\r';
    return answer;
}

QList<QStringList> ServerAnswer::splitLines(QStringView text) {
    QList<QStringList> lines;
    QStringList values;
    QString value;
    bool quoted = false;
    // A quote opens a quoted value only as its first character; further on it is kept as plain
    // text.
    bool atValueStart = true;
    bool lineOpen = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c != u'"') {
                value += c;
            } else if (i + 1 < text.size() && text[i + 1] == u'"') {
                value += c;
                ++i;
            } else {
                quoted = false;
            }
            continue;
        }
        if (c == u'\r') {
            values << value;
            lines << values;
            values.clear();
            value.clear();
            atValueStart = true;
            lineOpen = false;
            // The LF belongs to this line end; left in place, it would begin the next line's first
            // value.
            if (i + 1 < text.size() && text[i + 1] == u'\n') ++i;
            continue;
        }
        lineOpen = true;
        if (c == u'"' && atValueStart) {
            quoted = true;
            atValueStart = false;
        } else if (c == u',') {
            values << value;
            value.clear();
            atValueStart = true;
        } else {
            value += c;
            atValueStart = false;
        }
    }
    // Text that ends in a CR adds no further line, while a last line "a," without one still gives
    // two values, the second empty. A value whose closing quote never came is kept too.
    if (lineOpen) {
        values << value;
        lines << values;
    }
    return lines;
}

}  // namespace ambrel::databaseutils
