#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// The upgrade dump file, one per database: CR-terminated lines of UTF-8 text.
//
//   (empty)
//   Database:<name>
//   then per table:  (empty) / Table:<T> / Fields:<c1>,<c2>,...,  (blanks in names as "_") /
//                    Record Count:<running total of rows> / (empty) / one line per row /
//                    (empty) / EndTable:<T>
//
// A row of an ordinary table is each value in single quotes followed by a comma; a row of a
// picture table (a name holding "Picture") is the ID, a comma, and "Image:" <Base64 of the
// picture> ":EndImage,".
//
// Inside values, dumps of earlier versions write only a CR, as backslash and r, so that a value
// holding "','" or a backslash and r of its own does not come back as it was. This version writes
// "Format:2" after the "Database:" line and then escapes every backslash, quote, comma, CR and
// line feed inside a value with a backslash (\\, \', \,, \r, \n); a dump without that line is
// read by the earlier rule.
namespace ambrel::databaseutils::dump {

inline constexpr char16_t kLineEnd = u'\r';
inline const QString kDatabase = QStringLiteral("Database:");
inline const QString kTable = QStringLiteral("Table:");
inline const QString kFields = QStringLiteral("Fields:");
inline const QString kRecordCount = QStringLiteral("Record Count:");
inline const QString kEndTable = QStringLiteral("EndTable:");
inline const QString kImage = QStringLiteral("Image:");
inline const QString kEndImage = QStringLiteral(":EndImage");
inline const QString kFormat = QStringLiteral("Format:");

// How the values of a dump are written.
enum class ValueForm {
    Earlier,  // only a CR escaped, as backslash and r
    Escaped,  // "Format:2": every character that frames a value escaped
};

// The line this version writes after the "Database:" line.
QString formatLine();
// The value form that a "Format:" line announces; nothing when the line is not one.
std::optional<ValueForm> valueForm(const QString& line);

// A table whose rows are pictures.
bool isPictureTable(const QString& table);
// The column that holds the picture in a picture table.
bool isPictureColumn(const QString& column);

// "Fields:" and every column name with its blanks as "_", each followed by a comma.
QString fieldsLine(const QStringList& columns);
// The column names of a "Fields:" line; nothing when the line is not one.
std::optional<QStringList> fieldNames(const QString& line);
// The number of a "Record Count:" line (0 when it holds none); nothing when the line is not one.
std::optional<qint64> recordCount(const QString& line);

// One value of an ordinary row as written: quote, the escaped text, quote, comma.
QString quotedValue(const QString& value);
// Any other column of a picture row: the escaped text and a comma.
QString plainValue(const QString& value);
// The values of an ordinary row line, unescaped; nothing when the line is not a row line (it must
// begin with a quote and end with a quote and a comma).
std::optional<QStringList> rowValues(const QString& line, ValueForm form);
// A value that a UTF-8 file cannot carry as it is (a lone half of a surrogate pair).
bool unwritable(const QString& value);

// One picture column as written: "Image:", the Base64 text, ":EndImage,".
QString imageValue(const QByteArray& picture);
struct PictureRow {
    QString id;
    QByteArray picture;
};
// The ID and the picture of a picture row line; nothing when the line holds no well-formed
// "Image:" part (invalid Base64 included).
std::optional<PictureRow> pictureRow(const QString& line, ValueForm form);
// In a dump of an earlier version a picture row line this short holds no picture worth storing
// (an empty one gives ID, comma, "Image:" and ":EndImage,").
inline constexpr int kShortestPictureLine = 101;

}  // namespace ambrel::databaseutils::dump
