/*
 * Turns table contents into the text lines of an upgrade dump and back again. One side builds the
 * line of column names, the quoted values and the encoded pictures; the other takes a whole line
 * and gives nothing when it is not of the kind asked for, so that a reader can tell the kinds
 * apart.
 */
#include "data/UpgradeDumpFormat.h"

#include "platform/Text.h"

namespace ambrel::databaseutils::dump {

namespace {

// A carriage return inside a value is written as these two characters, so that it does not break
// the line.
const QString kEscapedCr = QStringLiteral("\\r");
const QString kValueBoundary = QStringLiteral("','");

// The text after the line's prefix, when it has it.
std::optional<QString> afterPrefix(const QString& line, const QString& prefix) {
    if (!platform::startsWithText(line, prefix)) return std::nullopt;
    return line.mid(prefix.size());
}

}  // namespace

bool isPictureTable(const QString& table) { return platform::containsText(table, u"Picture"); }

bool isPictureColumn(const QString& column) { return platform::sameText(column, u"Picture"); }

// Columns "Due Date" and "Title" become "Due_Date,Title," after the prefix. The underscore is not
// turned back on reading.
QString fieldsLine(const QStringList& columns) {
    QString line = kFields;
    for (QString name : columns) line += name.replace(u' ', u'_') + u',';
    return line;
}

std::optional<QStringList> fieldNames(const QString& line) {
    std::optional<QString> names = afterPrefix(line, kFields);
    if (!names) return std::nullopt;
    if (names->endsWith(u',')) names->chop(1);
    // Splitting an empty text would give one empty name instead of no names.
    if (names->isEmpty()) return QStringList();
    return names->split(u',');
}

std::optional<qint64> recordCount(const QString& line) {
    const std::optional<QString> number = afterPrefix(line, kRecordCount);
    if (!number) return std::nullopt;
    bool ok = false;
    const qint64 value = number->trimmed().toLongLong(&ok);
    // A count line whose number is unreadable or negative counts as 0; only a line without the
    // prefix gives nothing.
    return ok && value > 0 ? value : 0;
}

QString quotedValue(const QString& value) {
    QString text = value;
    text.replace(u'\r', kEscapedCr);
    return u'\'' + text + QStringLiteral("',");
}

std::optional<QStringList> rowValues(const QString& line) {
    // The two characters ', alone pass both the start and the end test, with one quote serving
    // twice; the length test turns them away. A single empty value, '', has three.
    if (!line.endsWith(QStringLiteral("',")) || line.size() < 3 || !line.startsWith(u'\'')) return std::nullopt;
    // The line 'a','b', has 8 characters; the 5 from the second on are a','b, which split into a
    // and b.
    QStringList values = line.mid(1, line.size() - 3).split(kValueBoundary);
    for (QString& value : values) value.replace(kEscapedCr, QStringLiteral("\r"));
    return values;
}

QString imageValue(const QByteArray& picture) {
    // Base64 has neither commas nor quotes, so pictureRow() can drop quotes and split at commas
    // without harming the picture.
    return kImage + QString::fromLatin1(picture.toBase64()) + kEndImage + u',';
}

std::optional<PictureRow> pictureRow(const QString& line) {
    QString text = line;
    text.remove(u'\'');
    const QStringList parts = text.split(u',');
    if (parts.size() < 2) return std::nullopt;
    const QString& image = parts.at(1);
    // The length test keeps the two marks from overlapping, which would make the length cut out
    // below negative.
    if (!image.startsWith(kImage) || !image.endsWith(kEndImage) || image.size() < kImage.size() + kEndImage.size()) {
        return std::nullopt;
    }
    const QString base64 = image.mid(kImage.size(), image.size() - kImage.size() - kEndImage.size());
    // Damaged text is refused here; the default decoding would skip the bad characters and give a
    // wrong picture.
    auto decoded = QByteArray::fromBase64Encoding(base64.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) return std::nullopt;
    return PictureRow{parts.at(0), std::move(*decoded)};
}

}  // namespace ambrel::databaseutils::dump
