/*
 * Builds the lists that the import and report wizards show, and the preview of one file record
 * beside them. Fixed tables pair each caption with its numbers; fieldRows turns them into rows,
 * and fieldNameCells judges those same rows by position, so the order of the tables matters to
 * both. previewRecord reads a record into numbered rows, and keepLinedUp fits such a preview to an
 * order already arranged.
 */
#include "import/ImportFields.h"

#include "import/CSVRecordSet.h"
#include "platform/Text.h"

#include <QHash>

#include <algorithm>
#include <array>

namespace ambrel::importstuff {

namespace {

// A row of a table's field list: the label member that captions it (or a fixed caption) and the
// number of each list.
struct FieldEntry {
    int label;  // -1: the fixed caption
    const char16_t* caption;
    int importNumber;
    int reportNumber;
};

// Row positions carry meaning: fieldNameCells treats rows 0 to 9, 10 to 16 and 17 onwards
// differently, so a row inserted or moved here needs its bounds changed as well.
constexpr std::array<FieldEntry, 25> kItemFields = {{
    {0, nullptr, 0, 0},
    {1, nullptr, 1, 1},
    {2, nullptr, 2, 2},
    {3, nullptr, 3, 3},
    {4, nullptr, 4, 4},
    {5, nullptr, 5, 5},
    {6, nullptr, 6, 6},
    {8, nullptr, 16, 16},  // category
    {7, nullptr, 36, 36},  // notes
    {-1, u"Status", 9, 7},
    {119, nullptr, 19, 19},
    {120, nullptr, 20, 20},
    {121, nullptr, 21, 21},
    {122, nullptr, 22, 22},
    {123, nullptr, 23, 23},
    {124, nullptr, 24, 24},
    {125, nullptr, 25, 25},
    {29, nullptr, 29, 29},
    {31, nullptr, 31, 31},
    {32, nullptr, 32, 32},
    {35, nullptr, 35, 35},
    // The import reads 40 to 43 as the loan's fields; the report wizard names their columns.
    {-1, u"Loaned To", 43, 12},
    {-1, u"Due Back", 40, 9},
    {-1, u"Booking Date", 41, 10},
    {-1, u"Booking Time", 42, 11},
}};

// The user page's labels top to bottom, the notes (21) last, and the column each captions.
constexpr std::array<std::pair<int, int>, 18> kUserFields = {{
    {9, 0},
    {10, 1},
    {11, 2},
    {12, 3},
    {13, 4},
    {14, 5},
    {15, 8},
    {16, 9},
    {17, 11},
    {18, 12},
    {19, 13},
    {20, 14},
    {22, 15},
    {23, 16},
    {24, 17},
    {25, 18},
    {26, 19},
    {21, 20},
}};

constexpr int kFirstLocationLabel = 75;
constexpr int kLocationFields = 18;

// Calling an empty std::function would throw, so without a label source the captions are simply
// empty.
QString label(const FieldLabels& labels, int member) { return labels ? labels(member) : QString(); }

}  // namespace

// For users and locations the import number is the label member itself and the report number is
// the column. Location column 3 thus carries 78 for the import and 3 for the report.
QList<FieldRow> fieldRows(QStringView table, FieldNumbers numbers, const FieldLabels& labels) {
    const bool report = numbers == FieldNumbers::Report;
    QList<FieldRow> rows;
    if (platform::sameText(table, u"items")) {
        for (const FieldEntry& entry : kItemFields) {
            const QString caption = entry.label < 0 ? QString::fromUtf16(entry.caption) : label(labels, entry.label);
            rows.append({caption, QString::number(report ? entry.reportNumber : entry.importNumber)});
        }
    } else if (platform::sameText(table, u"users")) {
        for (const auto& [member, column] : kUserFields) {
            rows.append({label(labels, member), QString::number(report ? column : member)});
        }
    } else if (platform::sameText(table, u"locations")) {
        for (int column = 0; column < kLocationFields; ++column) {
            const int member = kFirstLocationLabel + column;
            rows.append({label(labels, member), QString::number(report ? column : member)});
        }
    }
    return rows;
}

NameCells fieldNameCells(QStringView table, qsizetype row) {
    // The item fields that the editor renames in place (ID to status), the custom fields, and the
    // fields that keep their captions; of the users only the notes keep theirs.
    if (platform::sameText(table, u"items"))
        return row <= 9 ? NameCells::Both : row <= 16 ? NameCells::New : NameCells::Current;
    // Relies on the notes being the last entry of kUserFields.
    if (platform::sameText(table, u"users") && row == static_cast<qsizetype>(kUserFields.size()) - 1)
        return NameCells::Current;
    return NameCells::New;
}

// A choice's position in this list is its value in ColumnMap::nameOrder, 0 to 6.
QStringList nameOrderRows(const FieldLabels& labels) {
    QStringList rows{QStringLiteral("Import As Is")};
    for (int member = 1; member <= 6; ++member) rows.append(label(labels, member));
    return rows;
}

std::optional<QList<FieldRow>> previewRecord(const QString& path, int line) {
    if (path.isEmpty()) return std::nullopt;
    QList<FieldRow> rows;
    CSVRecordSet reader(path);
    // The constructor has already read record 1, so record 3 takes two moves. A line below 1 shows
    // the first record.
    for (int skipped = 1; skipped < line && !reader.eof(); ++skipped) reader.moveNext();
    for (int i = 1; i <= reader.fieldCount(); ++i) {
        const QString text = reader.idxField(i)->stringValue();
        rows.append({text.isEmpty() ? QStringLiteral(" ") : text, QString::number(i)});
    }
    reader.close();
    for (int blank = 0; blank < kBlankLineRows; ++blank)
        rows.append({QStringLiteral("-Blank Line-"), QStringLiteral("B")});
    return rows;
}

// Rows lined up as 2, B, 1 against a preview of fields 1, 2, 3 come back as 2, B, 1, 3, with the
// captions of the new record.
QList<FieldRow> keepLinedUp(const QList<FieldRow>& linedUp, const QList<FieldRow>& preview) {
    const auto isBlank = [](const FieldRow& row) { return row.number == u"B"; };
    // True for an empty list as well, so a first preview is taken over whole.
    if (std::all_of(linedUp.begin(), linedUp.end(), isBlank)) return preview;
    QStringList held;
    for (const FieldRow& row : linedUp) held.append(row.number);
    QHash<QString, QString> values;
    QList<FieldRow> rows;
    QList<FieldRow> unheld;
    for (const FieldRow& row : preview) {
        // The blank rows of the preview are dropped because linedUp brings its own; otherwise each
        // new preview would add another kBlankLineRows of them.
        if (isBlank(row)) continue;
        values.insert(row.number, row.caption);
        if (!held.contains(row.number)) unheld.append(row);
    }
    for (const FieldRow& row : linedUp)
        rows.append(isBlank(row) ? row : FieldRow{values.value(row.number, QStringLiteral(" ")), row.number});
    return rows + unheld;
}

}  // namespace ambrel::importstuff
