#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>
#include <optional>

// The import wizard's lists: the target fields of a record type (and the report wizard's field
// list, which shows the same captions with database column numbers), the name-order choices, and
// the preview of one record of a file beside them.
namespace ambrel::importstuff {

// The numbers a field list carries: those the import reads, or the report wizard's column numbers.
enum class FieldNumbers { Import, Report };

// One row of a field list: the caption and its number as decimal text.
struct FieldRow {
    QString caption;
    QString number;
    bool operator==(const FieldRow&) const = default;
};

// The captions of the main window's field labels, by member number.
using FieldLabels = std::function<QString(int member)>;

// The rows of "items" (25), "users" (18) or "locations" (18); none for any other table.
QList<FieldRow> fieldRows(QStringView table, FieldNumbers numbers, const FieldLabels& labels);
// Where the field-name editor shows the caption of a row of fieldRows: under "Current Field Name",
// under " New Field Name", or under both.
enum class NameCells { Current, New, Both };
NameCells fieldNameCells(QStringView table, qsizetype row);

// The name-order choices: "Import As Is", then the captions of item fields 1 to 6.
QStringList nameOrderRows(const FieldLabels& labels);

// Blank-line rows that follow the fields of a previewed record.
inline constexpr int kBlankLineRows = 40;

// The preview of record number `line` (from 1) of the file: one row per field, its text (a single
// space for an empty one) and its position, then the blank-line rows ("-Blank Line-", "B"). A file
// that cannot be read, or a line past its end, gives the blank-line rows alone; an empty path gives
// nothing (the list keeps its rows).
std::optional<QList<FieldRow>> previewRecord(const QString& path, int line);

// Another record of the same file previewed beside the rows as the operator lined them up: every
// row keeps its place and shows its field's value in the new record (a single space where that
// record has no such field), so that the map stays as it was. Fields that no row held yet come
// after the last row, where they fill no target. Rows that hold no field at all (the blank-line
// rows of a file that showed none) are no map: the new record then comes in file order.
QList<FieldRow> keepLinedUp(const QList<FieldRow>& linedUp, const QList<FieldRow>& preview);

}  // namespace ambrel::importstuff
