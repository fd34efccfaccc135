// The import wizard's lists: the target fields of each record type with the numbers of either list,
// the name-order choices, and the preview of one record of a file.
#include "import/ImportFields.h"
#include "support/AppTest.h"

namespace ambrel::importstuff {
namespace {

using namespace Qt::StringLiterals;

using testing::AppTest;

// Stands in for the label texts: member 8 gives "L8", so an expected row shows which label was
// asked for. Rows expected without the L, such as "Status" or "Loaned To", do not take their text
// from here.
QString labelOf(int member) { return u"L%1"_s.arg(member); }

struct ListCase {
    const char* name;
    const char16_t* table;
    FieldNumbers numbers;
    qsizetype rows;
    // Positions count from zero in the returned list and are not field numbers: position 7 of the
    // items holds number 16.
    QList<std::pair<int, FieldRow>> spotChecks;  // row and its content
};

TEST(ImportFields, RowsOfEachTableWithTheNumbersOfEitherList) {
    // Both lists place Status in row 9 of the items, but its number is 9 for the import and 7 for
    // the report. "ITEMS" in capitals must find the same table as "items", and a table such as the
    // log gives an empty list.
    const ListCase cases[] = {
        {"items for the import",
         u"items",
         FieldNumbers::Import,
         25,
         {{0, {u"L0"_s, u"0"_s}},
          {7, {u"L8"_s, u"16"_s}},
          {8, {u"L7"_s, u"36"_s}},
          {9, {u"Status"_s, u"9"_s}},
          {10, {u"L119"_s, u"19"_s}},
          {20, {u"L35"_s, u"35"_s}},
          {21, {u"Loaned To"_s, u"43"_s}},
          {24, {u"Booking Time"_s, u"42"_s}}}},
        {"items for the report wizard",
         u"ITEMS",
         FieldNumbers::Report,
         25,
         {{9, {u"Status"_s, u"7"_s}}, {21, {u"Loaned To"_s, u"12"_s}}, {22, {u"Due Back"_s, u"9"_s}}}},
        {"users end with the notes",
         u"users",
         FieldNumbers::Import,
         18,
         {{0, {u"L9"_s, u"9"_s}}, {12, {u"L22"_s, u"22"_s}}, {17, {u"L21"_s, u"21"_s}}}},
        {"users for the report wizard",
         u"users",
         FieldNumbers::Report,
         18,
         {{6, {u"L15"_s, u"8"_s}}, {8, {u"L17"_s, u"11"_s}}, {12, {u"L22"_s, u"15"_s}}, {17, {u"L21"_s, u"20"_s}}}},
        {"locations", u"locations", FieldNumbers::Import, 18, {{0, {u"L75"_s, u"75"_s}}, {17, {u"L92"_s, u"92"_s}}}},
        {"locations for the report wizard",
         u"locations",
         FieldNumbers::Report,
         18,
         {{0, {u"L75"_s, u"0"_s}}, {17, {u"L92"_s, u"17"_s}}}},
        {"another table", u"log", FieldNumbers::Import, 0, {}},
    };
    for (const ListCase& row : cases) {
        SCOPED_TRACE(row.name);
        const QList<FieldRow> rows = fieldRows(row.table, row.numbers, &labelOf);
        // Asserted before the spot checks, since at() must not be given a position past the end.
        ASSERT_EQ(rows.size(), row.rows);
        for (const auto& [at, expected] : row.spotChecks) EXPECT_EQ(rows.at(at), expected) << at;
    }
    EXPECT_EQ(nameOrderRows(&labelOf),
              (QStringList{u"Import As Is"_s, u"L1"_s, u"L2"_s, u"L3"_s, u"L4"_s, u"L5"_s, u"L6"_s}));
}

class Preview : public AppTest {};

TEST_F(Preview, OneRecordBesideTheBlankLines) {
    // These are four lines but three records, as the quoted field holds a line break. Asking for 3
    // must therefore give "third"; a count of lines would land inside the second record.
    writeFile(u"in.csv"_s, "ID,Name,,Colour\r\n\"two\nlines\",x\nthird,y,z\n");
    struct Case {
        const char* name;
        QString path;
        int line;
        QList<FieldRow> fields;
    };
    const Case cases[] = {
        {"first record, an empty field as a space",
         path(u"in.csv"_s),
         1,
         {{u"ID"_s, u"1"_s}, {u"Name"_s, u"2"_s}, {u" "_s, u"3"_s}, {u"Colour"_s, u"4"_s}}},
        {"a quoted field over two lines is one record",
         path(u"in.csv"_s),
         3,
         {{u"third"_s, u"1"_s}, {u"y"_s, u"2"_s}, {u"z"_s, u"3"_s}}},
        {"past the end", path(u"in.csv"_s), 9, {}},
        {"a missing file", path(u"missing.csv"_s), 1, {}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        const auto rows = previewRecord(row.path, row.line);
        ASSERT_TRUE(rows.has_value());
        // A record past the end and a missing file still give a list, which then holds just the
        // blank rows.
        ASSERT_EQ(rows->size(), row.fields.size() + kBlankLineRows);
        EXPECT_EQ(rows->mid(0, row.fields.size()), row.fields);
        EXPECT_EQ(rows->last(), (FieldRow{u"-Blank Line-"_s, u"B"_s}));
    }
    // An empty path gives no list at all, unlike a path to a missing file.
    EXPECT_FALSE(previewRecord(QString(), 1).has_value());
}

}  // namespace
}  // namespace ambrel::importstuff
