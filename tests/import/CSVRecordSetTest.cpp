// The comma-separated file reader: records and fields from bytes, and its record-set walk.

#include "import/CSVRecordSet.h"
#include "import/SeparatorGuess.h"
#include "support/AppTest.h"

#include <QFile>
#include <QList>

namespace ambrel::importstuff {
namespace {

using Records = QList<QList<QByteArray>>;

class CsvReader : public testing::AppTest {
protected:
    Records readAll(const QByteArray& bytes) {
        writeFile(QStringLiteral("in.csv"), bytes);
        CSVRecordSet reader(path(QStringLiteral("in.csv")));
        Records records;
        while (!reader.eof()) {
            QList<QByteArray> fields;
            for (int i = 1; i <= reader.fieldCount(); ++i) fields.append(reader.idxField(i)->bytes());
            records.append(fields);
            reader.moveNext();
            if (records.size() > 100) break;  // a reader that never ends fails below
        }
        return records;
    }
};

struct CsvCase {
    const char* name;
    QByteArray bytes;
    Records records;
};

TEST_F(CsvReader, RecordsAndFieldsFromBytes) {
    const CsvCase cases[] = {
        {"three line-end conventions read alike", "a,b,c\nd\r\ne\rf", {{"a", "b", "c"}, {"d"}, {"e"}, {"f"}}},
        {"empty middle field", "a,,c\n", {{"a", "", "c"}}},
        {"line ending in a comma has an empty last field", "a,b,\r\nx\n", {{"a", "b", ""}, {"x"}}},
        {"trailing comma at the very end adds nothing", "a,b,", {{"a", "b"}}},
        {"an empty line is one empty field", "a\n\nb\n", {{"a"}, {""}, {"b"}}},
        {"a file ending in two line ends ends with an empty record", "a\n\n", {{"a"}, {""}}},
        {"quoted comma", "\"x,y\",z\n", {{"x,y", "z"}}},
        {"doubled quote inside quotes", "\"say \"\"hi\"\"\"\n", {{"say \"hi\""}}},
        {"quoted line ends stay in the field", "\"a\nb\r\nc\",d\ne\n", {{"a\nb\r\nc", "d"}, {"e"}}},
        // A quote inside an unquoted field is a character of it: stock data is full of them.
        {"quote inside an unquoted field is kept", "Monitor 24\",Black\n", {{"Monitor 24\"", "Black"}}},
        {"quote in the middle of an unquoted field", "ab\"cd,ef\n", {{"ab\"cd", "ef"}}},
        {"quote before a line end ends no record", "ab\"cd\nx,y\n", {{"ab\"cd"}, {"x", "y"}}},
        {"the byte after an inner quote stays", "ab\",x,y\n", {{"ab\"", "x", "y"}}},
        {"quotes in every position", "a\"\"b,\"\"\"\",\"\n", {{"a\"\"b", "\"", "\n"}}},
        // A broken quoted field holds the rest of its line; the next line is the next record.
        {"text after a closing quote breaks the field", "\"ab\"cd,e\nf\",g\n", {{"ab\"cd,e"}, {"f\"", "g"}}},
        {"a blank before a quote makes the field unquoted", " \"a\",b\n", {{" \"a\"", "b"}}},
        {"a quoted field the file ends inside keeps what it read", "a,\"bc\nd", {{"a", "bc\nd"}}},
        {"empty quoted field", "\"\",x\n\"\"", {{"", "x"}}},
        {"bytes above 127 stay unchanged", "id,\xe9\xff\n", {{"id", "\xe9\xff"}}},
        {"a byte-order mark that begins the file is no part of the first field", "\xef\xbb\xbfid,x\n", {{"id", "x"}}},
        {"the mark before a quoted first field", "\xef\xbb\xbf\"id\",x\n", {{"id", "x"}}},
        {"a mark elsewhere stays", "a\n\xef\xbb\xbf\"b\"\n", {{"a"}, {"\xef\xbb\xbf\"b\""}}},
        {"NUL bytes are bytes", QByteArray("a\0b,\0\n", 6), {{QByteArray("a\0b", 3), QByteArray("\0", 1)}}},
        {"CR only", "a,b\rc\r\rd", {{"a", "b"}, {"c"}, {""}, {"d"}}},
        {"mixed line ends", "a\r\nb\nc\rd\n\re", {{"a"}, {"b"}, {"c"}, {"d"}, {""}, {"e"}}},
        {"empty file", "", {}},
        {"no line end after the last record", "last", {{"last"}}},
    };
    for (const CsvCase& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(readAll(row.bytes), row.records);
    }
}

// Where each record begins and which one holds a broken quoted field: a quote whose closing quote
// is followed by text, or that the file ends inside after a line end, costs its own record and no
// other.
TEST_F(CsvReader, ABrokenQuoteCostsItsOwnLineOnly) {
    struct Record {
        QList<QByteArray> fields;
        qint64 line;
        int brokenField = 0;
        bool operator==(const Record&) const = default;
    };
    struct BrokenCase {
        const char* name;
        QByteArray bytes;
        QList<Record> records;
        qint64 lines;
    };
    const BrokenCase cases[] = {
        {"an unclosed quote before a record with quotes",
         "E1,\"one\"\r\nE2,\"open quote note\r\nE3,\"desc\",x\r\nE4,y\r\n",
         {{{"E1", "one"}, 1}, {{"E2", "open quote note"}, 2, 2}, {{"E3", "desc", "x"}, 3}, {{"E4", "y"}, 4}},
         4},
        // Whole lines after its own: the file's end shows it was never closed.
        {"an unclosed quote that the file ends inside",
         "a,\"open\nb,c\nd\n",
         {{{"a", "open"}, 1, 2}, {{"b", "c"}, 2}, {{"d"}, 3}},
         3},
        {"text after a closing quote on its own line",
         "1,\"abc\"def,ghi\n2\n",
         {{{"1", "abc\"def,ghi"}, 1, 2}, {{"2"}, 2}},
         2},
        {"quoted line ends count as lines", "a,\"x\r\ny\rz\",b\nc\r\n", {{{"a", "x\r\ny\rz", "b"}, 1}, {{"c"}, 4}}, 4},
        {"a broken quote after a good one that spans lines",
         "\"p\nq\",\"bad\"x\nz",
         {{{"p\nq", "bad\"x"}, 1, 2}, {{"z"}, 3}},
         3},
        {"a doubled quote and a closing quote at the end", "\"a\"\"b\"\n\"c\"", {{{"a\"b"}, 1}, {{"c"}, 2}}, 2},
        {"an empty file has no lines", "", {}, 0},
    };
    for (const BrokenCase& row : cases) {
        SCOPED_TRACE(row.name);
        writeFile(QStringLiteral("in.csv"), row.bytes);
        CSVRecordSet reader(path(QStringLiteral("in.csv")));
        QList<Record> records;
        for (; !reader.eof() && records.size() < 20; reader.moveNext()) {
            Record record{.line = reader.lineNumber(), .brokenField = reader.brokenField()};
            for (int i = 1; i <= reader.fieldCount(); ++i) record.fields.append(reader.fieldBytes(i));
            EXPECT_EQ(reader.broken(), record.brokenField > 0);
            // Read again, the record is the same, its line and its broken field too.
            reader.movePrevious();
            reader.moveNext();
            EXPECT_EQ(reader.lineNumber(), record.line);
            EXPECT_EQ(reader.brokenField(), record.brokenField);
            records.append(record);
        }
        EXPECT_EQ(records, row.records);
        EXPECT_EQ(reader.linesRead(), row.lines);
        reader.moveFirst();
        EXPECT_EQ(reader.lineNumber(), row.records.isEmpty() ? 1 : row.records.first().line);
    }
}

TEST_F(CsvReader, WalksLikeARecordSet) {
    writeFile(QStringLiteral("in.csv"), "a,b\r\nc\r\n");
    CSVRecordSet reader(path(QStringLiteral("in.csv")));
    EXPECT_FALSE(reader.bof());
    EXPECT_EQ(reader.recordCount(), -1);
    EXPECT_FALSE(reader.field(u"a").has_value());
    EXPECT_FALSE(reader.idxField(0).has_value());
    EXPECT_FALSE(reader.idxField(3).has_value());
    EXPECT_EQ(reader.idxField(2)->stringValue(), QStringLiteral("b"));
    EXPECT_EQ(reader.fileloc(), 0);

    reader.moveNext();
    EXPECT_EQ(reader.fileloc(), 5);
    EXPECT_TRUE(reader.lastrecord());
    // Back to the start of the current record, twice: the same record comes again.
    reader.movePrevious();
    reader.movePrevious();
    reader.moveNext();
    EXPECT_EQ(reader.idxField(1)->stringValue(), QStringLiteral("c"));
    reader.moveNext();
    EXPECT_TRUE(reader.eof());
    EXPECT_EQ(reader.fieldCount(), 0);
    EXPECT_FALSE(reader.idxField(1).has_value());

    reader.moveFirst();
    EXPECT_EQ(reader.idxField(1)->stringValue(), QStringLiteral("a"));
    reader.close();
    EXPECT_TRUE(reader.eof());
    reader.moveNext();
    EXPECT_TRUE(reader.eof());
    // The file is opened again from its remembered path.
    reader.moveFirst();
    EXPECT_EQ(reader.fieldCount(), 2);
}

TEST_F(CsvReader, NoFileGivesAReaderAtItsEnd) {
    CSVRecordSet none;
    EXPECT_TRUE(none.eof());
    none.moveFirst();
    EXPECT_TRUE(none.eof());
    CSVRecordSet missing(path(QStringLiteral("missing.csv")));
    EXPECT_TRUE(missing.eof());
    EXPECT_EQ(missing.fieldCount(), 0);
    EXPECT_EQ(missing.myFile(), path(QStringLiteral("missing.csv")));
}

TEST_F(CsvReader, FieldTextIsUtf8OrTheOneByteTextOfOlderFiles) {
    EXPECT_EQ(CSVField("caf\xc3\xa9").stringValue(), QStringLiteral("caf\u00e9"));
    EXPECT_EQ(CSVField("caf\xe9").stringValue(), QStringLiteral("caf\u00e9"));
    // The file's mark never reaches a cell; a U+FEFF that a cell starts with anywhere else (an
    // export of such a value, a second mark) is the cell's own.
    writeFile(QStringLiteral("marks.csv"), "\xef\xbb\xbf\xef\xbb\xbfid,x\n");
    CSVRecordSet marks(path(QStringLiteral("marks.csv")));
    EXPECT_EQ(marks.idxField(1)->stringValue(), QStringLiteral("\ufeffid"));
    // Read again from the start, the mark is left out again.
    marks.movePrevious();
    marks.moveNext();
    EXPECT_EQ(marks.idxField(1)->bytes(), QByteArray("\xef\xbb\xbfid"));
    marks.moveFirst();
    EXPECT_EQ(marks.fileloc(), 0);
    EXPECT_EQ(marks.idxField(1)->bytes(), QByteArray("\xef\xbb\xbfid"));
    CSVField copy("x");
    copy.setStringValue(QStringLiteral("\u00a3"));
    EXPECT_EQ(copy.bytes(), QByteArray("\xc2\xa3"));
}

TEST_F(CsvReader, ARecordPastTheLimitHasNoFieldsAndTheNextFollows) {
    writeFile(QStringLiteral("long.csv"), "a,b\n" + QByteArray(100, 'x') + ",\"y\ny\"\nc\n");
    CSVRecordSet reader(path(QStringLiteral("long.csv")), {.recordBytes = 50});
    EXPECT_FALSE(reader.tooLong());
    reader.moveNext();
    EXPECT_TRUE(reader.tooLong());
    EXPECT_FALSE(reader.eof());
    EXPECT_EQ(reader.fieldCount(), 0);
    reader.moveNext();
    EXPECT_FALSE(reader.tooLong());
    EXPECT_EQ(reader.idxField(1)->bytes(), QByteArray("c"));
}

TEST_F(CsvReader, PositionsPastTwoGigabytes) {
    // A sparse file: 2 GiB and a bit of NUL bytes, one record, then a short one.
    const QString name = path(QStringLiteral("sparse.csv"));
    {
        QFile file(name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        const qint64 size = (qint64(1) << 31) + 10;
        ASSERT_TRUE(file.resize(size));
        ASSERT_TRUE(file.seek(size));
        file.write("\nlast,row\n");
    }
    CSVRecordSet reader(name, {.recordBytes = 1024});
    EXPECT_TRUE(reader.tooLong());
    reader.moveNext();
    EXPECT_EQ(reader.fileloc(), (qint64(1) << 31) + 11);
    EXPECT_EQ(reader.idxField(2)->bytes(), QByteArray("row"));
    reader.movePrevious();
    reader.moveNext();
    EXPECT_EQ(reader.idxField(1)->bytes(), QByteArray("last"));
    reader.moveNext();
    EXPECT_TRUE(reader.eof());
}

// A file written with another separator is told when that separator gives each of its first
// records the same number of fields and commas do not, quotes respected: decimal commas and quoted
// commas cut its records unevenly by commas. A file that commas read into records of equal fields
// is a comma file, whatever else it holds.
TEST_F(CsvReader, AFileOfAnotherSeparatorIsToldAsSuch) {
    const QString semicolons = u"This file seems to separate its fields with semicolons; the import reads commas."_qs;
    const QString tabs = u"This file seems to separate its fields with tabs; the import reads commas."_qs;
    struct Case {
        const char* name;
        QByteArray bytes;
        std::optional<QString> told;
    } const cases[] = {
        {"semicolons as a spreadsheet writes them",
         "\xEF\xBB\xBF"
         "ID;Description\r\nT001;Projecteur\r\n\"T002\";\"\xC3\x89"
         "cran; 24\"\"\"\r\n\r\n",
         semicolons},
        {"semicolons with a decimal comma, a mark and CR LF",
         "\xEF\xBB\xBF"
         "V001;Projecteur;Lumi\xC3\xA8re;PX-1;Gris;12,50\r\nV002;Tableau;Lumi\xC3\xA8re;TB-2;Blanc;8\r\n",
         semicolons},
        {"decimal commas in every record below a heading", "ID;Price\nA1;12,50\nA2;8,00\n", semicolons},
        {"semicolons with quoted commas",
         "W001;Chaise;Dupont\r\nW002;\"Table, pliante\";\"M\xC3\xBCller, S\xC3\xB6hne\"\r\n", semicolons},
        {"semicolons with a quoted line break", "ID;Notes\nA1;\"two\nlines\"\nA2;x\n", semicolons},
        {"one record with a comma", "ID;Name\nA1,Drill;Big\n", semicolons},
        {"a quoted comma among semicolons", "\"A;1,2\";x\nB;2\n", semicolons},
        {"tabs", "ID\tName\nA1\tDrill\n", tabs},
        {"tabs with a comma in a field", "ID\tName\nA1\tDrill, big\n", tabs},
        {"tabs that give more fields than semicolons", "A;1\tx\tz\nB;2\ty\tw\n", tabs},
        {"commas", "A1,Drill\nA2,Saw\n", std::nullopt},
        {"a comma file with a stray semicolon", "ID,Name\nA1,Drill;Big\nA2,Saw\n", std::nullopt},
        {"a comma file whose every record holds a semicolon", "A1,Drill;Big\nA2,Saw;Small\n", std::nullopt},
        {"a comma file with a quoted semicolon", "\"A;1\",x\r\nB,y\r\n", std::nullopt},
        {"one column of IDs", "A1\nA2\n", std::nullopt},
        {"one record without the separator", "A1;Drill\nA2\n", std::nullopt},
        {"empty", "", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(QStringLiteral("in.csv"), c.bytes);
        EXPECT_EQ(otherSeparator(path(QStringLiteral("in.csv"))), c.told);
    }
}

TEST_F(CsvReader, AFolderOrAMissingFileGivesAReaderAtItsEnd) {
    EXPECT_TRUE(CSVRecordSet(path(QString())).eof());
    EXPECT_TRUE(CSVRecordSet(folder_.path()).eof());
}

}  // namespace
}  // namespace ambrel::importstuff
