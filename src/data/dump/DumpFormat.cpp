/*
 * Builds the text of dump lines from column names, values and pictures, and takes such lines apart
 * again. Nothing is remembered between calls: the caller gets the value form from the format line
 * and passes it to each row call. In the escaped form one scanner serves both kinds of row and
 * leaves it to its callers whether a field must be quoted; in the earlier form rows are cut at
 * fixed separators. A row line that does not fit yields nothing rather than part of a row.
 */
#include "data/dump/DumpFormat.h"

#include "platform/Text.h"

namespace ambrel::databaseutils::dump {

namespace {

const QString kEscapedCr = QStringLiteral("\\r");
const QString kValueBoundary = QStringLiteral("','");
constexpr int kEscapedFormat = 2;

// The value a,b'c becomes a\,b\'c, so a bare comma or quote in a line always belongs to the frame.
// A new case here needs its counterpart in unescapedChar.
QString escaped(const QString& value) {
    QString text;
    text.reserve(value.size());
    for (const QChar c : value) {
        switch (c.unicode()) {
            case u'\\':
            case u'\'':
            case u',':
                text += u'\\';
                text += c;
                break;
            case u'\r':
                text += kEscapedCr;
                break;
            case u'\n':
                text += QStringLiteral("\\n");
                break;
            default:
                text += c;
        }
    }
    return text;
}

QChar unescapedChar(QChar c) {
    if (c == u'r') return u'\r';
    if (c == u'n') return u'\n';
    // Backslash, quote and comma stand for themselves after a backslash, as does any other
    // character that escaped never writes.
    return c;
}

// Splits an escaped line at each comma that no backslash escapes and unescapes the fields; the
// quotes that are no part of a value stay in place, so that the caller can check the frame.
struct Field {
    QString text;
    bool quoted = false;  // the field was one value in single quotes
};
std::optional<QList<Field>> escapedFields(const QString& line) {
    QList<Field> fields;
    Field field;
    int quotes = 0;  // unescaped quotes in the field so far
    bool lastWasQuote = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (c == u'\\') {
            // Steps onto the escaped character, so that it is never tested as a comma or quote; a
            // backslash that ends the line has nothing to escape.
            if (++i == line.size()) return std::nullopt;
            field.text += unescapedChar(line[i]);
            lastWasQuote = false;
        } else if (c == u',') {
            // 'a', gives a quoted field and 7, a plain one, while 'a, is refused with its one
            // quote. The last-quote flag catches an escape after the closing quote, as in 'a'\r,
            // which the quote count alone would let through.
            field.quoted = quotes == 2 && lastWasQuote;
            if (quotes != 0 && !field.quoted) return std::nullopt;
            fields.append(field);
            field = {};
            quotes = 0;
            lastWasQuote = false;
        } else if (c == u'\'') {
            // A quote opens a field or closes it; anywhere else it is no part of this form.
            if ((quotes == 0 && !field.text.isEmpty()) || quotes == 2) return std::nullopt;
            ++quotes;
            lastWasQuote = true;
        } else {
            if (quotes == 2) return std::nullopt;
            field.text += c;
            lastWasQuote = false;
        }
    }
    // Every field ends with its comma.
    if (!field.text.isEmpty() || quotes != 0) return std::nullopt;
    return fields;
}

// The text after the line's prefix, when it has it.
std::optional<QString> afterPrefix(const QString& line, const QString& prefix) {
    if (!platform::startsWithText(line, prefix)) return std::nullopt;
    return line.mid(prefix.size());
}

}  // namespace

bool isPictureTable(const QString& table) { return platform::containsText(table, u"Picture"); }

bool isPictureColumn(const QString& column) { return platform::sameText(column, u"Picture"); }

QString fieldsLine(const QStringList& columns) {
    QString line = kFields;
    // The loop takes each name by copy because replace changes it in place.
    for (QString name : columns) line += name.replace(u' ', u'_') + u',';
    return line;
}

std::optional<QStringList> fieldNames(const QString& line) {
    std::optional<QString> names = afterPrefix(line, kFields);
    if (!names) return std::nullopt;
    // Without this the closing comma would add an empty name at the end of the list.
    if (names->endsWith(u',')) names->chop(1);
    if (names->isEmpty()) return QStringList();
    return names->split(u',');
}

std::optional<qint64> recordCount(const QString& line) {
    const std::optional<QString> number = afterPrefix(line, kRecordCount);
    if (!number) return std::nullopt;
    bool ok = false;
    const qint64 value = number->trimmed().toLongLong(&ok);
    // Text that is no number, a number too large for 64 bits and a negative one all count as 0.
    return ok && value > 0 ? value : 0;
}

QString formatLine() { return kFormat + QString::number(kEscapedFormat); }

std::optional<ValueForm> valueForm(const QString& line) {
    const std::optional<QString> number = afterPrefix(line, kFormat);
    if (!number) return std::nullopt;
    return number->trimmed() == QString::number(kEscapedFormat) ? ValueForm::Escaped : ValueForm::Earlier;
}

QString quotedValue(const QString& value) { return u'\'' + escaped(value) + QStringLiteral("',"); }

QString plainValue(const QString& value) { return escaped(value) + u','; }

bool unwritable(const QString& value) { return !QStringView(value).isValidUtf16(); }

std::optional<QStringList> rowValues(const QString& line, ValueForm form) {
    // The two characters ', pass both the start and the end test with the same quote, so the
    // length test is what refuses them.
    if (!line.endsWith(QStringLiteral("',")) || line.size() < 3 || !line.startsWith(u'\'')) return std::nullopt;
    if (form == ValueForm::Escaped) {
        const std::optional<QList<Field>> fields = escapedFields(line);
        if (!fields) return std::nullopt;
        QStringList values;
        for (const Field& field : *fields) {
            if (!field.quoted) return std::nullopt;
            values.append(field.text);
        }
        return values;
    }
    // Drops the first quote and the last quote and comma: 'a','b', becomes a','b and splits into a
    // and b.
    QStringList values = line.mid(1, line.size() - 3).split(kValueBoundary);
    for (QString& value : values) value.replace(kEscapedCr, QStringLiteral("\r"));
    return values;
}

// Base64 text has no comma, quote or backslash, so it goes in unescaped and still reads back as
// one field.
QString imageValue(const QByteArray& picture) {
    return kImage + QString::fromLatin1(picture.toBase64()) + kEndImage + u',';
}

std::optional<PictureRow> pictureRow(const QString& line, ValueForm form) {
    QStringList parts;
    if (form == ValueForm::Escaped) {
        const std::optional<QList<Field>> fields = escapedFields(line);
        if (!fields) return std::nullopt;
        for (const Field& field : *fields) parts.append(field.text);
    } else {
        QString text = line;
        // Quotes are dropped wherever they stand, so ID and image may be quoted or not.
        text.remove(u'\'');
        parts = text.split(u',');
    }
    if (parts.size() < 2) return std::nullopt;
    const QString& image = parts.at(1);
    // The length test refuses Image:EndImage, where both markers share one colon: 14 characters
    // against the 15 they need.
    if (!image.startsWith(kImage) || !image.endsWith(kEndImage) || image.size() < kImage.size() + kEndImage.size()) {
        return std::nullopt;
    }
    const QString base64 = image.mid(kImage.size(), image.size() - kImage.size() - kEndImage.size());
    auto decoded = QByteArray::fromBase64Encoding(base64.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) return std::nullopt;
    return PictureRow{parts.at(0), std::move(*decoded)};
}

}  // namespace ambrel::databaseutils::dump
