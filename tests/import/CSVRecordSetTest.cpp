// The comma-separated file reader: records and fields from bytes, and its record-set walk.

#include "import/CSVRecordSet.h"
#include "support/AppTest.h"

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

struct Case {
    const char* name;
    QByteArray bytes;
    Records records;
};

TEST_F(CsvReader, RecordsAndFieldsFromBytes) {
    const Case cases[] = {
        {"three line-end conventions read alike", "a,b,c\nd\r\ne\rf", {{"a", "b", "c"}, {"d"}, {"e"}, {"f"}}},
        {"empty middle field", "a,,c\n", {{"a", "", "c"}}},
        {"line ending in a comma has an empty last field", "a,b,\r\nx\n", {{"a", "b", ""}, {"x"}}},
        {"trailing comma at the very end adds nothing", "a,b,", {{"a", "b"}}},
        {"an empty line is one empty field", "a\n\nb\n", {{"a"}, {""}, {"b"}}},
        {"a file ending in two line ends ends with an empty record", "a\n\n", {{"a"}, {""}}},
        {"quoted comma", "\"x,y\",z\n", {{"x,y", "z"}}},
        {"doubled quote inside quotes", "\"say \"\"hi\"\"\"\n", {{"say \"hi\""}}},
        {"quoted line ends stay in the field", "\"a\nb\r\nc\",d\ne\n", {{"a\nb\r\nc", "d"}, {"e"}}},
        {"stray quote drops its field", "ab\"cd,ef\n", {{"ef"}}},
        {"stray quote skip runs over a line end", "ab\"cd\nx,y\n", {{"x", "y"}}},
        {"the byte after a stray quote is discarded", "ab\",x,y\n", {{"y"}}},
        {"text after a closing quote joins the field", "\"ab\"cd,e\nf\",g\n", {{"abcd,e\nf", "g"}}},
        {"a blank before a quote makes it a stray quote", " \"a\",b\n", {{"b"}}},
        {"unterminated quoted field is dropped", "a,\"bc", {{"a"}}},
        {"empty quoted field", "\"\",x\n\"\"", {{"", "x"}}},
        {"bytes above 127 stay unchanged", "\xef\xbb\xbfid,\xe9\n", {{"\xef\xbb\xbfid", "\xe9"}}},
        {"empty file", "", {}},
        {"no line end after the last record", "last", {{"last"}}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(readAll(row.bytes), row.records);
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
    // A byte-order mark is left out only where the file begins; a U+FEFF that a cell starts with
    // anywhere else (an export of such a value, a second mark) is the cell's own.
    writeFile(QStringLiteral("marks.csv"), "\xef\xbb\xbf\xef\xbb\xbfid,\xef\xbb\xbfx\n\xef\xbb\xbfy\n");
    CSVRecordSet marks(path(QStringLiteral("marks.csv")));
    EXPECT_EQ(marks.idxField(1)->stringValue(), QStringLiteral("\ufeffid"));
    EXPECT_EQ(marks.idxField(2)->stringValue(), QStringLiteral("\ufeffx"));
    marks.moveNext();
    EXPECT_EQ(marks.idxField(1)->stringValue(), QStringLiteral("\ufeffy"));
    writeFile(QStringLiteral("mark.csv"), "\xef\xbb\xbfid\n");
    EXPECT_EQ(CSVRecordSet(path(QStringLiteral("mark.csv"))).idxField(1)->stringValue(), QStringLiteral("id"));
    writeFile(QStringLiteral("quoted.csv"), "\"\xef\xbb\xbfid\"\n");
    EXPECT_EQ(CSVRecordSet(path(QStringLiteral("quoted.csv"))).idxField(1)->stringValue(), QStringLiteral("\ufeffid"));
    CSVField copy("x");
    copy.setStringValue(QStringLiteral("\u00a3"));
    EXPECT_EQ(copy.bytes(), QByteArray("\xc2\xa3"));
}

}  // namespace
}  // namespace ambrel::importstuff
