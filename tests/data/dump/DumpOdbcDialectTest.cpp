// Pictures through the upgrade dump on the ODBC dialects, against a scripted data source: the
// SQL Server dialect keeps pictures as Base64 text, the generic one as binary; the dump always
// carries the picture's own bytes, and each picture table's rows find their own table.
#include "data/DataTest.h"
#include "data/TestDatabases.h"

#include "core/Databaseutils.h"
#include "core/Datastore.h"
#include "core/Init.h"
#include "data/dump/DumpExport.h"
#include "data/dump/DumpImport.h"
#include "platform/MemoryRecordSet.h"

#include <QFile>
#include <QMap>

namespace {

using namespace ambrel;
using namespace ambrel::databaseutils;

// A data source of tables held in memory that answers the export's two queries and records
// every statement run on it.
class ScriptedSource final : public platform::Database {
public:
    // Each row lists its values in the order of the column names.
    struct Table {
        QStringList columns;
        QList<QVariantList> rows;
    };

    ScriptedSource() : platform::Database(platform::DatabaseBackend::Odbc) {}

    bool isOpen() const override { return true; }
    void close() override {}
    // Takes the last word of the statement as the table name and strips its quotes, so it
    // understands a query that ends with the table and has no clause after it. A table that is not
    // in the content yields a count of 0 or an empty record set, not an error.
    std::unique_ptr<platform::RecordSet> select(const QString& statement, const QVariantList& = {}) override {
        QString table = statement.section(u' ', -1);
        table.remove(u'"');
        const Table found = content.value(table);
        // The count comes back as one row with one column, in the shape a real source would give.
        if (statement.startsWith(u"select count(*)")) {
            return std::make_unique<platform::MemoryRecordSet>(QStringList{QStringLiteral("count")},
                                                               QList<QVariantList>{{found.rows.size()}});
        }
        return std::make_unique<platform::MemoryRecordSet>(found.columns, found.rows);
    }
    // Records the statement and reports success without touching the content, so an inserted row
    // does not turn up in a later select. Tests look at the record instead.
    bool execute(const QString& statement, const QVariantList& values = {}) override {
        executed.append({statement, values});
        return true;
    }
    // The keys of a QMap come in ascending order, so the tables are listed the same way on each
    // run.
    QStringList tables() override { return content.keys(); }
    QStringList columns(const QString& table) override { return content.value(table).columns; }
    bool transaction() override { return true; }
    bool commit() override { return true; }
    bool rollback() override { return true; }

    // Filled by the test before the source is put to use; select, tables and columns answer from
    // it.
    QMap<QString, Table> content;
    // Statements with their bound values, in the order they were run.
    QList<std::pair<QString, QVariantList>> executed;
};

using DumpOdbcDialectTest = ambrel::testing::DataTest;

// For each dialect, first exports the user database and compares the file, then imports a dump
// that uses the embedded table name. The picture is Base64 in both files, whatever form the source
// stores it in.
TEST_F(DumpOdbcDialectTest, PicturesKeepTheirBytesAndFindTheirOwnTable) {
    const QByteArray png = ambrel::testing::samplePng();
    const QString base64 = QString::fromLatin1(png.toBase64());
    struct Row {
        const char* name;
        OdbcDialect servertype;
        QVariant stored;  // how the data source keeps the picture
    };
    for (const Row& row :
         {Row{"SQL Server", OdbcDialect::SqlServer, base64}, Row{"generic ODBC", OdbcDialect::Generic, png}}) {
        SCOPED_TRACE(row.name);
        datastore::server = platform::DatabaseBackend::Odbc;
        // Must agree with the form of the stored value in the row, since the dialect decides
        // whether a picture is read and bound as text or as bytes.
        servertype = row.servertype;
        // A new source for each dialect starts with an empty record, which the check for exactly
        // one statement relies on.
        auto source = std::make_shared<ScriptedSource>();
        const QStringList pictureColumns{QStringLiteral("ID"), QStringLiteral("Picture")};
        // This table belongs to the items and stands in the same source as the user pictures. It
        // must not appear in the user file, and the import must not write to it.
        source->content.insert(QStringLiteral("Pictures"), {pictureColumns, {{QStringLiteral("P1"), row.stored}}});
        source->content.insert(QStringLiteral("Picturesu"), {pictureColumns, {{QStringLiteral("U1"), row.stored}}});
        source->content.insert(QStringLiteral("users"), {{QStringLiteral("userfield0")}, {{QStringLiteral("U1")}}});
        datastore::dbg1 = source;

        // Each file carries the tables of its own database only.
        exportdatabase(init::userbase);
        EXPECT_EQ(readFile(QStringLiteral("Exports/ambrelusers.TXT")),
                  (QStringLiteral("\rDatabase:ambrelusers\rFormat:2\r\rTable:Picturesu\rFields:ID,Picture,\rRecord "
                                  "Count:1\r\rU1,Image:") +
                   base64 +
                   QStringLiteral(":EndImage,\r\rEndTable:Picturesu\r\rTable:users\rFields:userfield0,\rRecord "
                                  "Count:2\r\r'U1',\r\rEndTable:users\r"))
                      .toUtf8());

        // A dump of the embedded back end names the user pictures' table "Pictures".
        writeFile(QStringLiteral("Exports/ambrelusers.TXT"),
                  (QStringLiteral("\rDatabase:ambrelusers\r\rTable:Pictures\rFields:ID,Picture,\rRecord Count:1\r\r"
                                  "U2,Image:") +
                   base64 + QStringLiteral(":EndImage,\r\rEndTable:Pictures\r"))
                      .toUtf8());
        QFile::remove(path(QStringLiteral("Exports/ambrelusers.TXT.imported")));  // the row before imported it
        importdatabase(init::userbase);
        // Exporting runs selects only, so the single recorded statement is the import's insert.
        ASSERT_EQ(source->executed.size(), 1);
        // The dump said "Pictures", but the row has to go to the user pictures' table of this
        // source.
        EXPECT_EQ(source->executed.first().first,
                  QStringLiteral("insert into \"Picturesu\" (\"ID\", \"Picture\") values (?, ?)"));
        EXPECT_EQ(source->executed.first().second, (QVariantList{QStringLiteral("U2"), row.stored}));
        // Pins the bound type as well as the value: a string for SQL Server and a byte array for
        // the generic dialect.
        EXPECT_EQ(source->executed.first().second.at(1).typeId(), row.stored.typeId());
    }
}

// A wide-character data source can deliver half a surrogate pair, which a UTF-8 file cannot carry:
// the row is written with a replacement character, and the summary says so.
TEST_F(DumpOdbcDialectTest, AValueTheFileCannotCarryIsNamedInTheSummary) {
    datastore::server = platform::DatabaseBackend::Odbc;
    servertype = OdbcDialect::SqlServer;
    auto source = std::make_shared<ScriptedSource>();
    // 0xD800 is the first half of a surrogate pair, and the "x" after it cannot complete it. The
    // second row is sound, so the summary must count 1 value and not 2.
    source->content.insert(QStringLiteral("users"),
                           {{QStringLiteral("userfield0"), QStringLiteral("userfield1")},
                            {{QStringLiteral("U1"), QString(QChar(0xD800)) + QStringLiteral("x")},
                             {QStringLiteral("U2"), QStringLiteral("whole")}}});
    datastore::dbg1 = source;
    const DatabaseTally tally = exportdatabase(init::userbase);
    // The heading line is cut off, leaving the line of the one database.
    EXPECT_EQ(exportSummary({tally}).section(u'\n', 1),
              QStringLiteral("ambrelusers: users 2 rows written (1 of its values held characters that a text file "
                             "cannot carry, which were written as replacement characters)"));
}

// Imports into the embedded user database, whose own picture table is called "Pictures" just like
// the item pictures in the file. The item picture must be skipped, and the one under "Picturesu"
// must land in "Pictures".
TEST_F(DumpOdbcDialectTest, AnOlderOdbcDumpGivesEachDatabaseOnlyItsOwnTables) {
    ambrel::testing::setUpDatabases();
    // Builds one table block of a dump, with the record count taken from the rows. For the log
    // table below it gives, with | for each carriage return: |Table:log|Fields:itemid,|Record
    // Count:1||'ITEM1',||EndTable:log| and so on to the next block.
    const auto table = [](const char* name, const QString& fields, const QStringList& rows) {
        return QStringLiteral("\rTable:%1\rFields:%2\rRecord Count:%3\r\r")
                   .arg(QString::fromLatin1(name), fields)
                   .arg(rows.size()) +
               rows.join(u'\r') + QStringLiteral("\r\rEndTable:%1\r").arg(QString::fromLatin1(name));
    };
    const QString picture = QString::fromLatin1(ambrel::testing::samplePng().toBase64());
    // The ID stands without quotes here, unlike the text values of the log and user rows, and the
    // picture lies between its two markers.
    const auto pictureRow = [&picture](const char* id) {
        return QString::fromLatin1(id) + QStringLiteral(",Image:") + picture + QStringLiteral(":EndImage,");
    };
    // Every table of the one data source, in the file of the user database.
    writeFile(QStringLiteral("Exports/ambrelusers.TXT"),
              (QStringLiteral("\rDatabase:ambrelusers\r") +
               table("Pictures", QStringLiteral("ID,Picture,"), {pictureRow("ITEM1")}) +
               table("Picturesl", QStringLiteral("ID,Picture,"), {pictureRow("LOC1")}) +
               table("Picturesu", QStringLiteral("ID,Picture,"), {pictureRow("U1")}) +
               table("log", QStringLiteral("itemid,"), {QStringLiteral("'ITEM1',")}) +
               table("users", QStringLiteral("userfield0,"), {QStringLiteral("'U1',")}))
                  .toUtf8());
    const DatabaseTally tally = importdatabase(init::userbase);
    EXPECT_EQ(importSummary({tally}).section(u'\n', 1),
              QStringLiteral("ambrelusers: Pictures 0 rows imported, 1 skipped (not a table of this database); "
                             "Picturesl 0 rows imported, 1 skipped (not a table of this database); "
                             "Picturesu into Pictures 1 row imported; "
                             "log 0 rows imported, 1 skipped (not a table of this database); users 1 row imported"));
    // ITEM1 here would mean that an item's picture had been filed under the users.
    EXPECT_EQ(ambrel::testing::columnValues(init::userbase, QStringLiteral("Pictures"), QStringLiteral("ID")),
              QStringList{QStringLiteral("U1")});
    // The import also brings the count of users held in memory up to date.
    EXPECT_EQ(init::numusers, 1);
}

}  // namespace
