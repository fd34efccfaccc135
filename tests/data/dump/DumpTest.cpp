// The upgrade dump file on the embedded back end: what the export writes, what the import makes
// of well-formed and of damaged files, and what the operator is told.
#include "data/DataTest.h"
#include "data/TestDatabases.h"

#include "core/Datastore.h"
#include "core/Init.h"
#include "data/Connections.h"
#include "data/dump/DumpExport.h"
#include "data/dump/DumpFiles.h"
#include "data/dump/DumpImport.h"
#include "platform/AtomicWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

using namespace ambrel;
using namespace ambrel::databaseutils;
using ambrel::testing::columnValues;
using ambrel::testing::execute;
using ambrel::testing::RecordingBusy;
using namespace Qt::StringLiterals;

// Fixture for the upgrade dump tests. Each test starts with the program's databases freshly set up
// and works on dumps in the Exports folder. A test either fills tables and reads the exported text
// back through dumpOf and dumpedRows, or plants a dump with writeDump, imports it and reads the
// tables through itemValues or columnValues.
class DumpTest : public ambrel::testing::DataTest {
protected:
    void SetUp() override {
        DataTest::SetUp();
        ambrel::testing::setUpDatabases();
    }
    void TearDown() override {
        // The barcode function is set globally, so one left behind by the ISBN test would let
        // later tests convert IDs. Clearing it here covers a test that ends early on a failed
        // assertion too.
        setMakecode({});
        DataTest::TearDown();
    }

    // The path is spelled out here rather than taken from dumpFile(), so a change of folder, name
    // or extension there makes these tests fail instead of passing unnoticed.
    QByteArray dumpOf(const QString& name) const {
        return readFile(QStringLiteral("Exports/") + name + QStringLiteral(".TXT"));
    }
    void writeDump(const QString& name, const QByteArray& bytes) const {
        writeFile(QStringLiteral("Exports/") + name + QStringLiteral(".TXT"), bytes);
    }
    // The row lines of a table in a dump.
    static QStringList dumpedRows(const QByteArray& dump, const QString& table) {
        // Splitting at carriage returns works only because exported values have theirs escaped: a
        // raw one inside a value would cut its row in two.
        const QStringList lines = QString::fromUtf8(dump).split(u'\r');
        // The whole line has to match, so "EndTable:items" is never taken for "Table:items". A
        // table that is not in the dump gives -1, and the loop below then returns no rows.
        const qsizetype start = lines.indexOf(QStringLiteral("Table:") + table);
        QStringList rows;
        // The first row lies four lines below the Table line: Fields, Record Count and one empty
        // line come between. The next empty line ends the table. An empty table has that empty
        // line at start + 4 already, so it gives an empty list.
        for (qsizetype i = start + 4; start >= 0 && i < lines.size() && !lines.at(i).isEmpty(); ++i) {
            rows.append(lines.at(i));
        }
        return rows;
    }
    // Drops the first line of the message, the heading that names the command, and keeps
    // everything after it, so a test compares only what is said about the one database.
    static QString summaryLine(const DatabaseTally& tally) { return importSummary({tally}).section(u'\n', 1); }
    // Columns 0, 1, 31, 32 and 36 of every item, in ID order.
    static QStringList itemValues() {
        // The connection is opened anew for each call, so the values are what the import left
        // stored in the database and not something held in memory.
        OpenDatabase db(init::itemsbase);
        QStringList rows;
        auto records = db->select(QStringLiteral(
            "select itemfield0, itemfield1, itemfield31, itemfield32, itemfield36 from items order by itemfield0"));
        for (; records && !records->eof(); records->moveNext()) {
            QStringList values;
            // Field positions count from 1 here, so position 1 is itemfield0 and position 5 is
            // itemfield36. They follow the order of the select, not that of the table; a column
            // added to the select needs a higher limit.
            for (int position = 1; position <= 5; ++position) values.append(records->idxField(position)->stringValue());
            rows.append(values.join(u'|'));
        }
        // The record set is let go before its connection is closed, since it was opened on that
        // connection.
        records.reset();
        db.close();
        return rows;
    }
};

// An items dump of the given columns and row lines, as the writer lays it out.
QByteArray itemsDump(const QStringList& rows,
                     const QString& fields = QStringLiteral("itemfield0,itemfield1,itemfield31,"), int count = -1) {
    // No Format line is written, so this is the earlier form of the file, in which values are not
    // escaped. One row gives "Record Count:1", an empty line, the row, an empty line and
    // "EndTable:items". Without rows the closing carriage return of the row block is left out, so
    // no stray line appears. A negative count means the true number of rows; a test passes its own
    // to make the count line disagree.
    const QString text = QStringLiteral("\rDatabase:ambrelitems\r\rTable:items\rFields:") + fields +
                         QStringLiteral("\rRecord Count:%1\r\r").arg(count < 0 ? rows.size() : count) +
                         (rows.isEmpty() ? QString() : rows.join(u'\r') + u'\r') + QStringLiteral("\rEndTable:items\r");
    return text.toUtf8();
}

TEST_F(DumpTest, TheFileFollowsTheFormatLineForLine) {
    const QString name = QStringLiteral("sample");
    OpenDatabase(newrealdb(name)).close();
    // The second column has a space in its name, which the Fields line cannot be expected to carry
    // as it is: it goes out as b_c.
    execute(name, QStringLiteral("create table t1 (a varchar(10), \"b c\" varchar(10))"));
    // Between them the rows cover the cases of the escaped form. A null and an empty string are
    // both written as '', so the dump does not tell them apart. The value x,y\n, with a real
    // backslash and an n, becomes x\,y\\n, while the carriage return in the first row becomes a
    // backslash and an r.
    for (const QVariantList& row :
         {QVariantList{QStringLiteral("1"), QStringLiteral("a\rb")}, QVariantList{QVariant(), QStringLiteral("")},
          QVariantList{QStringLiteral("O'Neil"), QStringLiteral("x,y\\n")}}) {
        execute(name, QStringLiteral("insert into t1 values (?, ?)"), row);
    }
    execute(name, QStringLiteral("create table t2 (x varchar(5))"));
    execute(name, QStringLiteral("insert into t2 values ('p'), ('q')"));
    execute(name, QStringLiteral("create table Pictures (ID varchar(50), Picture Blob)"));
    execute(name, QStringLiteral("insert into Pictures values (?, ?)"), {QStringLiteral("P1"), QByteArray("abc")});
    execute(name, QStringLiteral("insert into Pictures values (?, ?)"), {QStringLiteral("P2"), QByteArray("")});
    execute(name, QStringLiteral("create table empty (z varchar(5))"));

    // The count lines add up over the file, 3, 5, 7 and again 7 for the empty table, whereas the
    // tally keeps each table's own number, 3, 2, 2 and 0. The two must not be compared directly.
    const DatabaseTally tally = exportdatabase(name);
    EXPECT_EQ(tally.outcome, DatabaseTally::Outcome::Done);
    // Counts are running totals; inside values a backslash escapes the characters that frame
    // them.
    EXPECT_EQ(dumpOf(name), QByteArray("\rDatabase:sample\rFormat:2\r"
                                       "\rTable:t1\rFields:a,b_c,\rRecord Count:3\r\r"
                                       "'1','a\\rb',\r'','',\r'O\\'Neil','x\\,y\\\\n',\r"
                                       "\rEndTable:t1\r"
                                       "\rTable:t2\rFields:x,\rRecord Count:5\r\r'p',\r'q',\r\rEndTable:t2\r"
                                       "\rTable:Pictures\rFields:ID,Picture,\rRecord Count:7\r\r"
                                       "P1,Image:YWJj:EndImage,\rP2,Image::EndImage,\r\rEndTable:Pictures\r"
                                       "\rTable:empty\rFields:z,\rRecord Count:7\r\r\rEndTable:empty\r"));
    EXPECT_EQ(exportSummary({tally}),
              QStringLiteral("Export Databases For Upgrade finished.\nsample: t1 3 rows written; t2 2 rows written; "
                             "Pictures 2 rows written; empty 0 rows written"));
}

// Only valid ISBN-10s change, and in every table that holds item IDs, so that a converted item keeps
// its bookings, components and picture; users and other columns keep theirs.
TEST_F(DumpTest, ItemIdsThatAreIsbn10sBecomeIsbn13sWhereverTheyAreHeld) {
    const QString items = QStringLiteral("insert into items (itemfield0, itemfield1) values (?, ?)");
    // Two valid ISBN-10s (one with the check character X), a wrong check digit, nine digits, an
    // ISBN-13 and ten letters.
    for (const char* id : {"0306406152", "080442957X", "0306406153", "123456789", "9780306406157", "ABCDEFGHIJ"}) {
        // Each item also carries a valid ISBN-10 in itemfield1. It must come out unchanged in
        // every run, which shows that the column decides about the conversion and not the look of
        // the value.
        execute(init::itemsbase, items, {QString::fromLatin1(id), QStringLiteral("0306406152")});
    }
    execute(init::itemsbase, QStringLiteral("insert into Pictures (ID, Picture) values (?, ?)"),
            {QStringLiteral("0306406152"), QByteArray("x")});
    execute(init::userbase, QStringLiteral("insert into users (userfield0) values (?)"),
            {QStringLiteral("0306406152")});
    // The two columns hold different valid ISBN-10s, so the result shows that itemid is converted
    // and userid is left alone within the same row.
    execute(init::logbase, QStringLiteral("insert into log (itemid, userid) values (?, ?)"),
            {QStringLiteral("080442957X"), QStringLiteral("0306406152")});
    // Here the master ID is valid and the component ID has a wrong check digit, so exactly one of
    // the two may change.
    execute(init::logbase, QStringLiteral("insert into complist (masteritemid, itemid) values (?, ?)"),
            {QStringLiteral("0306406152"), QStringLiteral("0306406153")});
    // Cuts each row at the quote, comma, quote between values and keeps the first ones. The
    // opening quote stays on, so a count of 2 gives '9780306406157','0306406152 with no closing
    // quote, and the expected strings are written the same way. The rows are sorted because their
    // order in the dump is not what is tested.
    const auto firstValues = [this](const QString& database, const QString& table, int count) {
        QStringList rows;
        for (const QString& row : dumpedRows(dumpOf(database), table)) {
            rows.append(row.section(QStringLiteral("','"), 0, count - 1));
        }
        rows.sort();
        return rows;
    };
    const auto logValues = [this] {
        // date, time, seconds, itemid, userid
        const QStringList row =
            dumpedRows(dumpOf(init::logbase), QStringLiteral("log")).value(0).split(QStringLiteral("','"));
        // Positions 3 and 4 are itemid and userid. If the table had no row, value(0) gives an
        // empty string and the comparison fails without an index error.
        return row.mid(3, 2);
    };
    const auto componentValues = [this] {
        return dumpedRows(dumpOf(init::logbase), QStringLiteral("complist"))
            .value(0)
            .split(QStringLiteral("','"))
            .mid(3, 2);
    };

    struct Row {
        const char* name;
        bool convert;
        bool engine;
        bool converted;
    };
    // Conversion needs both the option and a barcode function. Each of the last two rows takes
    // away one of them and expects the IDs as stored.
    const Row rows[] = {
        {"converted", true, true, true},
        {"box not ticked", false, true, false},
        {"no barcode engine yet", true, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        setMakecode(row.engine ? MakeCode(ambrel::testing::fakeMakecode) : MakeCode());
        for (const QString& database : {init::itemsbase, init::userbase, init::logbase}) {
            exportdatabase(database, {.convertIsbns = row.convert});
        }
        const QString first = row.converted ? QStringLiteral("9780306406157") : QStringLiteral("0306406152");
        const QString second = row.converted ? QStringLiteral("9780804429573") : QStringLiteral("080442957X");
        // In the converted run the first and fifth entries are equal: 0306406152 turns into
        // 9780306406157, which another item already has. The export writes both rows and does not
        // merge them.
        QStringList expected = {QStringLiteral("'") + first + QStringLiteral("','0306406152"),
                                QStringLiteral("'") + second + QStringLiteral("','0306406152"),
                                QStringLiteral("'0306406153','0306406152"),
                                QStringLiteral("'123456789','0306406152"),
                                QStringLiteral("'9780306406157','0306406152"),
                                QStringLiteral("'ABCDEFGHIJ','0306406152")};
        expected.sort();
        EXPECT_EQ(firstValues(init::itemsbase, QStringLiteral("items"), 2), expected);
        // The picture has to follow its item to the new ID, or it would no longer belong to it.
        // The single byte x is eA== in base64, and the ID stands without quotes.
        EXPECT_EQ(dumpedRows(dumpOf(init::itemsbase), QStringLiteral("Pictures")),
                  QStringList{first + QStringLiteral(",Image:eA==:EndImage,")});
        EXPECT_EQ(logValues(), (QStringList{second, QStringLiteral("0306406152")}));
        EXPECT_EQ(componentValues(), (QStringList{first, QStringLiteral("0306406153")}));
        EXPECT_EQ(firstValues(init::userbase, QStringLiteral("users"), 1), QStringList{QStringLiteral("'0306406152")});
    }
}

// Both forms of the file keep a row whose values are empty, its ID included, and what one import
// stored comes back whole from its own export.
TEST_F(DumpTest, EmptyValuesAreKeptByBothFormsAndSurviveTheRoundTrip) {
    // The first row has an empty ID and the second an empty title and price. Both have the three
    // values that the Fields line asks for, so neither may be counted as too short.
    const QStringList rows = {QStringLiteral("'','no ID','',"), QStringLiteral("'B1','','',")};
    for (const bool escapedForm : {false, true}) {
        SCOPED_TRACE(escapedForm ? "Format:2" : "earlier");
        execute(init::itemsbase, QStringLiteral("delete from items"));
        QByteArray dump = itemsDump(rows);
        // The Format:2 line directly after the Database line is all that marks the escaped form.
        // These rows hold nothing that needs escaping, so the same text serves for both.
        if (escapedForm) dump.replace("Database:ambrelitems\r", "Database:ambrelitems\rFormat:2\r");
        writeDump(init::itemsbase, dump);
        EXPECT_EQ(summaryLine(importdatabase(init::itemsbase)), QStringLiteral("ambrelitems: items 2 rows imported"));
        const QStringList stored = itemValues();
        // The dump names only three columns; itemfield32 and itemfield36 are absent from it and
        // read back as empty, which gives the last two bars.
        EXPECT_EQ(stored, (QStringList{QStringLiteral("|no ID|||"), QStringLiteral("B1||||")}));

        ASSERT_EQ(exportdatabase(init::itemsbase).outcome, DatabaseTally::Outcome::Done);
        execute(init::itemsbase, QStringLiteral("delete from items"));
        // The import just done can leave this file behind. It is removed so that the second import
        // meets the new dump as one not yet imported.
        QFile::remove(path(QStringLiteral("Exports/ambrelitems.TXT.imported")));
        // The summary now lists seven tables, because the program's own export writes every table
        // of the database, while the dump built by hand held items only.
        EXPECT_EQ(summaryLine(importdatabase(init::itemsbase)),
                  QStringLiteral("ambrelitems: items 2 rows imported; Pictures 0 rows imported; bookeditems 0 rows "
                                 "imported; stockmarks 0 rows imported; changeditems 0 rows imported; stockruns 0 rows "
                                 "imported; stockentries 0 rows imported"));
        EXPECT_EQ(itemValues(), stored);
    }
}

TEST_F(DumpTest, ValuesArriveAsTheyWereWithTheCurrencySignsOffThePricesOnly) {
    const QString fields = QStringLiteral("itemfield0,itemfield1,itemfield31,itemfield32,itemfield36,");
    // In the earlier form an apostrophe inside a value stands unescaped and must not end it. A
    // backslash followed by r stands for a carriage return, a raw line feed is part of the value,
    // and the backslash in three\four stays. The count is 3 because another row is added below.
    QByteArray dump = itemsDump({QStringLiteral("'V1','O'Neil: £5 each, or $9','£2.00','$3','one\\rtwo\nthree\\four',"),
                                 QStringLiteral("'V2','','','','',")},
                                fields, 3);
    // A row written by an older version in a one-byte character set.
    dump.replace("\r\rEndTable:",
                 "\r'V3','\xA3 each','\xA3"
                 "1.00','','',\r\rEndTable:");
    // The file now mixes encodings: the pound signs of V1 are two bytes in UTF-8, those of V3 a
    // single byte that is not valid UTF-8. Both have to arrive as the same character, so the
    // encoding cannot be settled once from the first row.
    writeDump(init::itemsbase, dump);

    const DatabaseTally tally = importdatabase(init::itemsbase);
    EXPECT_EQ(summaryLine(tally), QStringLiteral("ambrelitems: items 3 rows imported"));
    // Only itemfield31 and itemfield32 lose their signs, £2.00 becoming 2.00 and $3 becoming 3.
    // The £5 and $9 inside the title of V1 stay.
    EXPECT_EQ(itemValues(), (QStringList{QStringLiteral("V1|O'Neil: £5 each, or $9|2.00|3|one\rtwo\nthree\\four"),
                                         QStringLiteral("V2||||"), QStringLiteral("V3|£ each|1.00||")}));
    EXPECT_EQ(init::numitems, 3);
}

// What the export writes comes back as it was, whatever characters of the dump's own frame the
// values hold; pictures of every size, an empty one included, come back too.
TEST_F(DumpTest, ValuesHoldingTheDumpsOwnCharactersComeBackUnchanged) {
    const QStringList values = {
        u"a','b"_s,        // the old value boundary
        u"C:\\reports"_s,  // a backslash and r of the value's own
        u"ends in \\"_s,   // a backslash before the closing quote
        u"'"_s,           u"','"_s, u",'"_s, u"',"_s, u"\\'"_s, u"line\r\nfeed\n"_s, u"\nstarts with a line feed"_s,
    };
    const QString items = u"insert into items (itemfield0, itemfield1) values (?, ?)"_s;
    const QString pictures = u"insert into Pictures (ID, Picture) values (?, ?)"_s;
    // The picture for index i has i bytes, so the first is empty and the sizes run up to 9. That
    // takes base64 through each of its padding cases. The index after the picture ID keeps the IDs
    // distinct.
    for (int i = 0; i < values.size(); ++i) {
        execute(init::itemsbase, items, {u"I%1"_s.arg(i), values.at(i)});
        // Picture IDs are written without quotes: a comma or a quote of their own must not split them.
        execute(init::itemsbase, pictures, {values.at(i) + QString::number(i), QByteArray(i, char('a' + i))});
    }
    // The rows are read before the export and kept as the yardstick, so the test compares table
    // with table and does not depend on how the dump spells a value.
    const QStringList itemRows = ambrel::testing::tableRows(init::itemsbase, u"items"_s);
    const QStringList pictureRows = ambrel::testing::tableRows(init::itemsbase, u"Pictures"_s);
    // The export doubles a backslash, so C:\reports goes out as C:\\reports. Without that the
    // import would read the backslash and r as a carriage return and break the path.
    EXPECT_EQ(exportdatabase(init::itemsbase).outcome, DatabaseTally::Outcome::Done);

    // Both tables are emptied, so whatever is found afterwards can only have come from the file.
    execute(init::itemsbase, u"delete from items"_s);
    execute(init::itemsbase, u"delete from Pictures"_s);
    const DatabaseTally tally = importdatabase(init::itemsbase);
    EXPECT_EQ(summaryLine(tally),
              u"ambrelitems: items 10 rows imported; Pictures 10 rows imported; bookeditems 0 rows imported; "
              u"stockmarks 0 rows "
              u"imported; changeditems 0 rows imported; stockruns 0 rows imported; stockentries 0 rows imported"_s);
    EXPECT_EQ(ambrel::testing::tableRows(init::itemsbase, u"items"_s), itemRows);
    EXPECT_EQ(ambrel::testing::tableRows(init::itemsbase, u"Pictures"_s), pictureRows);
}

// One dump per row, written for the items database; what it leaves in the items and picture
// tables, and the line of the closing message.
struct ImportCase {
    const char* name;
    QByteArray dump;
    std::vector<const char*> items;     // IDs stored in items
    std::vector<const char*> pictures;  // IDs stored in Pictures
    // Compared in full with summaryLine, so a change to the wording of a reason or to the singular
    // and plural of "row" has to be made here as well.
    const char* summary;
};

QStringList texts(const std::vector<const char*>& values) {
    QStringList list;
    for (const char* value : values) list.append(QString::fromUtf8(value));
    return list;
}

// An empty picture gives P2,Image::EndImage, with nothing between the two marks.
QString picturesLine(const QString& id, const QByteArray& picture) {
    return id + QStringLiteral(",Image:") + QString::fromLatin1(picture.toBase64()) + QStringLiteral(":EndImage,");
}

QList<ImportCase> importCases() {
    const QString good1 = QStringLiteral("'A1','Lamp','1.50',");
    const QString good2 = QStringLiteral("'A2','Desk','20',");
    const QByteArray picture = ambrel::testing::samplePng();
    const QString picturesTable = QStringLiteral("\rTable:Pictures\rFields:ID,Picture,\rRecord Count:1\r\r") +
                                  picturesLine(QStringLiteral("P1"), picture) +
                                  QStringLiteral("\r\rEndTable:Pictures\r");
    // The Pictures table is complete, but items breaks off in its second row's line, with no
    // carriage return after it and no EndTable. The import keeps or drops a table as a whole: P1
    // stays, and the two item rows already read are counted as skipped.
    QByteArray cutInRows =
        (QStringLiteral("\rDatabase:ambrelitems\r") + picturesTable +
         QStringLiteral("\rTable:items\rFields:itemfield0,itemfield1,itemfield31,\rRecord Count:3\r\r") + good1 +
         u'\r' + good2)
            .toUtf8();
    QByteArray lfEnds = itemsDump({good1, good2});
    lfEnds.replace('\r', '\n');
    QByteArray crlfEnds = itemsDump({good1, good2});
    crlfEnds.replace("\r", "\r\n");
    // Only the EndTable line is cut off. The empty line that closes the rows is still there, so
    // the rows are known to be complete and are kept, unlike in the file cut inside its rows; the
    // import still reports that it stopped early.
    QByteArray endTableMissing = itemsDump({good1, good2});
    endTableMissing.chop(QByteArray("EndTable:items\r").size());
    QByteArray notATable = itemsDump({good1});
    // The text also occurs inside "EndTable:items", so both marks are renamed together and the
    // table stays properly closed. Only its name is then at fault.
    notATable.replace("Table:items", "Table:secrets");
    QByteArray sqlInTable = itemsDump({good1});
    sqlInTable.replace("Table:items", "Table:items (itemfield0) values ('X'); drop table items; --");

    // These dumps are in the earlier form, where quote, comma, quote always ends a value:
    // 'A0','a','b','1', splits into four values for three columns and is skipped. An empty picture
    // is skipped here too, though the escaped form brings one back. Table and column names are
    // matched against those of the database, so a statement put in place of a name only turns up
    // as text in the message.
    return {
        {"well-formed rows", itemsDump({good1, good2}), {"A1", "A2"}, {}, "ambrelitems: items 2 rows imported"},
        {"a row of too few values",
         itemsDump({QStringLiteral("'A0','Lamp',"), good1}),
         {"A1"},
         {},
         "ambrelitems: items 1 row imported, 1 skipped"},
        {"a value holding quote, comma, quote",
         itemsDump({QStringLiteral("'A0','a','b','1',"), good1}),
         {"A1"},
         {},
         "ambrelitems: items 1 row imported, 1 skipped"},
        {"a line that is no row",
         itemsDump({QStringLiteral("A0,Lamp,1,"), good1}),
         {"A1"},
         {},
         "ambrelitems: items 1 row imported, 1 skipped"},
        {"an ID given twice",
         itemsDump({good1, QStringLiteral("'A1','Other','2',")}),
         {"A1"},
         {},
         "ambrelitems: items 1 row imported, 1 skipped"},
        {"more rows than the count line says",
         itemsDump({good1, good2}, QStringLiteral("itemfield0,itemfield1,itemfield31,"), 1),
         {"A1", "A2"},
         {},
         "ambrelitems: items 2 rows imported"},
        {"an empty table", itemsDump({}), {}, {}, "ambrelitems: items 0 rows imported"},
        {"a table that is not the program's",
         notATable,
         {},
         {},
         "ambrelitems: secrets 0 rows imported, 1 skipped (not a table of this database)"},
        {"a table name holding a statement",
         sqlInTable,
         {},
         {},
         "ambrelitems: items (itemfield0) values ('X'); drop table items; -- 0 rows imported, 1 skipped (not a table "
         "of this database)"},
        {"a column the table lacks",
         itemsDump({good1}, QStringLiteral("itemfield0,itemfield99,itemfield31,")),
         {},
         {},
         "ambrelitems: items 0 rows imported, 1 skipped (it has no column itemfield99)"},
        {"a column name holding a statement",
         itemsDump({good1}, QStringLiteral("itemfield0,itemfield1) select 1; drop table items; --,itemfield31,")),
         {},
         {},
         "ambrelitems: items 0 rows imported, 1 skipped (it has no column itemfield1) select 1; drop table items; --)"},
        {"pictures: whole, empty and damaged",
         (QStringLiteral("\rDatabase:ambrelitems\r\rTable:Pictures\rFields:ID,Picture,\rRecord Count:3\r\r") +
          picturesLine(QStringLiteral("P1"), picture) + u'\r' + picturesLine(QStringLiteral("P2"), QByteArray()) +
          u'\r' + QStringLiteral("P3,Image:") + QString(120, u'!') +
          QStringLiteral(":EndImage,\r\rEndTable:Pictures\r"))
             .toUtf8(),
         {},
         {"P1"},
         "ambrelitems: Pictures 1 row imported, 2 skipped"},
        {"a file cut inside a table's rows",
         cutInRows,
         {},
         {"P1"},
         "ambrelitems: Pictures 1 row imported; items 0 rows imported, 2 skipped; stopped early: the file ends inside "
         "table items, none of whose rows were kept"},
        {"a file cut before its last EndTable",
         endTableMissing,
         {"A1", "A2"},
         {},
         "ambrelitems: items 2 rows imported; stopped early: the file ends before the end of table items"},
        {"a file with LF line ends",
         lfEnds,
         {},
         {},
         "ambrelitems: stopped early: the file is not an upgrade file (it has no \"Database:\" line ended by a "
         "carriage return)"},
        {"a file with CR LF line ends", crlfEnds, {"A1", "A2"}, {}, "ambrelitems: items 2 rows imported"},
    };
}

TEST_F(DumpTest, TheImportStoresWhatFitsSkipsTheRestAndSaysWhich) {
    for (const ImportCase& row : importCases()) {
        SCOPED_TRACE(row.name);
        // All cases share one database, and most use the ID A1. Rows left by an earlier case would
        // make it a duplicate and change the counts, and an .imported file or an old item count
        // would carry over in the same way.
        execute(init::itemsbase, QStringLiteral("delete from items"));
        execute(init::itemsbase, QStringLiteral("delete from Pictures"));
        QFile::remove(dumpFile(init::itemsbase) + QStringLiteral(".imported"));
        init::numitems = 0;
        writeDump(init::itemsbase, row.dump);

        const DatabaseTally tally = importdatabase(init::itemsbase);
        EXPECT_EQ(summaryLine(tally), QString::fromUtf8(row.summary));
        EXPECT_EQ(columnValues(init::itemsbase, QStringLiteral("items"), QStringLiteral("itemfield0")),
                  texts(row.items));
        EXPECT_EQ(columnValues(init::itemsbase, QStringLiteral("Pictures"), QStringLiteral("ID")), texts(row.pictures));
        // Counted only as stored; offered again only when it stopped early.
        EXPECT_EQ(init::numitems, int(row.items.size()));
        EXPECT_EQ(dumpImported(init::itemsbase), tally.outcome == DatabaseTally::Outcome::Done);
    }
    // importdatabase hands its result back as a tally and shows the operator nothing itself, not
    // even for damaged files.
    EXPECT_EQ(responder_.messages(), QStringList());
}

TEST_F(DumpTest, TheBusyWindowFollowsEveryFiftiethRow) {
    RecordingBusy busy;
    const QString items = QStringLiteral("insert into items (itemfield0) values (?)");
    // With 120 rows there is progress at 50 and 100 but none at the end, since 120 is not a
    // multiple of 50. The tables left empty produce no text at all.
    for (int n = 1; n <= 120; ++n) execute(init::itemsbase, items, {QStringLiteral("I%1").arg(n)});

    exportdatabase(init::itemsbase);
    EXPECT_EQ(busy.log,
              (QStringList{QStringLiteral("show Exporting In Progress..."),
                           QStringLiteral("text Export In Progress...\rNow Exporting Data in items 50 of 120"),
                           QStringLiteral("text Export In Progress...\rNow Exporting Data in items 100 of 120"),
                           QStringLiteral("close")}));
    // Cleared so that the second comparison sees only the import. The window must be closed once
    // per command, or it would stay on the screen.
    busy.log.clear();
    execute(init::itemsbase, QStringLiteral("delete from items"));
    importdatabase(init::itemsbase);
    EXPECT_EQ(busy.log,
              (QStringList{QStringLiteral("show Importing In Progress..."),
                           QStringLiteral("text Import In Progress...\rNow Importing data in items 50 of 120"),
                           QStringLiteral("text Import In Progress...\rNow Importing data in items 100 of 120"),
                           QStringLiteral("close")}));
}

TEST_F(DumpTest, ACommandStartedWhileAnotherRunsDoesNothing) {
    // Another click that the event loop serves while the export runs.
    class Clicking final : public BusyMessage {
    public:
        // The window is registered by plain pointer and this object lives on the stack, so the
        // destructor has to take it out again before the object is gone.
        Clicking() { setBusyMessage(this); }
        ~Clicking() override { setBusyMessage(nullptr); }
        void show(const QString&) override {
            // Runs while the outer export is under way. Both calls must return without a message
            // or a window of their own; an export let through here would call show again and nest
            // without end.
            platform::tell(importforimport());
            platform::tell(exportforimport());
        }
        void setText(const QString&) override {}
        void close() override {}
        void showBriefly(const QString&) override {}
    } clicking;
    platform::tell(exportforimport());
    // ASSERT rather than EXPECT, because first() on an empty list is not allowed. One message
    // means that neither inner command reported anything.
    ASSERT_EQ(responder_.messages().size(), 1);
    EXPECT_TRUE(responder_.messages().first().startsWith(u"Export Databases For Upgrade finished."));
}

TEST_F(DumpTest, AnExportThatFailsSaysSoAndLeavesTheEarlierFile) {
    writeDump(init::itemsbase, "earlier");
    // With its database file gone the log export fails for a different reason than the others. The
    // locations database comes after it and is still tried, so one failure does not end the run.
    QFile::remove(ambrel::databaseutils::embeddedPath(init::logbase));
    // The two header lines of the items dump take 31 bytes, so a limit of 40 falls inside its
    // first Table line: the write fails when part of the file is already out.
    platform::AtomicWriter::setFailAfterBytesForTests(40);
    platform::tell(exportforimport());
    // The limit is a static setting and would make later writes fail too, so it is lifted before
    // the first check.
    platform::AtomicWriter::setFailAfterBytesForTests(std::nullopt);
    EXPECT_EQ(responder_.messages(),
              QStringList{
                  QStringLiteral(
                      "Export Databases For Upgrade stopped early.\n"
                      "ambrelitems: items 0 rows written; Pictures 0 rows written; bookeditems 0 "
                      "rows written; stockmarks 0 rows written; changeditems 0 rows written; stockruns 0 rows written; "
                      "stockentries 0 rows written; stopped early: "
                      "the file %1 could not be written: Write error: the device failed\n"
                      "ambrelusers: users 0 rows written; Pictures 0 rows written; bookedusers 0 "
                      "rows written; changedusers 0 rows written; stopped early: "
                      "the file %2 could not be written: Write error: the device failed\n"
                      "ambrellog: stopped early: the database does not exist\n"
                      "ambrelloc: locations 0 rows written; Pictures 0 rows written; stopped early: "
                      "the file %3 could not be written: Write error: the device failed")
                      .arg(dumpFile(init::itemsbase), dumpFile(init::userbase), dumpFile(init::locbase))});
    // The earlier dump is still whole although a new one was begun: an unfinished file does not
    // take the place of the old one.
    EXPECT_EQ(dumpOf(init::itemsbase), QByteArray("earlier"));
}

// A database is only exported or imported into once its copy is made: a failed backup stops the
// command before its first step.
TEST_F(DumpTest, ABackupThatFailsStopsTheCommandBeforeItsFirstStep) {
    // A plain file occupies the name that the backup folder should have, so the folder cannot be
    // created. The preference holds a relative name, which the message shows resolved to the
    // test's own folder.
    writeFile(QStringLiteral("notafolder"), "x");
    init::prefsdictionary.setValue(QStringLiteral("backuplocation"), QStringLiteral("notafolder"));
    const QString incomplete =
        QStringLiteral("Error - incomplete backup of ambrelitems\nThe backup folder %1 cannot be made")
            .arg(path(QStringLiteral("notafolder")));
    struct Row {
        const char* command;
        void (*run)();
    };
    const Row rows[] = {
        {"Export Databases For Upgrade", [] { platform::tell(exportforimport()); }},
        {"Import Upgrade Databases", [] { platform::tell(importforimport()); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.command);
        responder_.clear();
        row.run();
        // Two messages are expected: the backup's own error, then the command's summary with that
        // error repeated as the reason. Only ambrelitems is named, so the remaining databases are
        // not attempted.
        EXPECT_EQ(responder_.messages(),
                  (QStringList{incomplete, QString::fromLatin1(row.command) +
                                               QStringLiteral(" stopped early.\nambrelitems: stopped early: it could "
                                                              "not be backed up first: ") +
                                               incomplete}));
        // Both commands create the Exports folder when they get going, so its absence shows that
        // they stopped before that.
        EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("Exports"))));
    }
}

TEST_F(DumpTest, WithoutAFolderExportsNothingIsOfferedOrImported) {
    platform::tell(checkforupdate(platform::decide));
    EXPECT_EQ(responder_.questions(), QStringList());
    // The import creates the missing folder itself. A database without a dump is no failure: the
    // heading says "finished", and each of the four gets its own line.
    platform::tell(importforimport());
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("Exports"))).isDir());
    EXPECT_EQ(responder_.messages(),
              QStringList{QStringLiteral("Import Upgrade Databases finished.\nambrelitems: no upgrade file\n"
                                         "ambrelusers: no upgrade file\nambrellog: no upgrade file\n"
                                         "ambrelloc: no upgrade file")});
    responder_.clear();

    // A file where the folder should be.
    QDir(path(QStringLiteral("Exports"))).removeRecursively();
    // The folder made by the import above had to go first, as a file cannot be created under the
    // name of an existing folder.
    writeFile(QStringLiteral("Exports"), "not a folder");
    platform::tell(exportforimport());
    platform::tell(importforimport());
    // One message from each command and no summary after it: without the folder neither goes on to
    // the databases.
    EXPECT_EQ(responder_.messages(), (QStringList{QStringLiteral("Cannot create Exports folder"),
                                                  QStringLiteral("Cannot create Exports folder")}));
}

}  // namespace
