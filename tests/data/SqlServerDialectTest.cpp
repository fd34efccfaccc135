// The SQL Server dialect of the ODBC back end, checked as the statements it sends.
#include "data/DataTest.h"
#include "data/RecordingDatabase.h"

#include "core/Databaseutils.h"
#include "core/Datastore.h"
#include "data/Connections.h"
#include "data/SqlDialect.h"
#include "data/upgrade/SchemaUpgrade.h"

namespace {

using namespace ambrel::databaseutils;
namespace datastore = ambrel::datastore;
using ambrel::testing::RecordingDatabase;

// Runs the table creation against a recorder in place of a SQL Server, so the tests compare the
// exact statement texts. The back end and the dialect are global settings and must be in place
// before the tables are shaped.
class SqlServerDialectTest : public ambrel::testing::DataTest {
protected:
    // Shapes one table on a SQL Server source that holds `tables`; the statements sent.
    std::shared_ptr<RecordingDatabase> shape(const QString& key, QMap<QString, int> tables = {}) {
        datastore::server = ambrel::platform::DatabaseBackend::Odbc;
        servertype = OdbcDialect::SqlServer;
        auto db = std::make_shared<RecordingDatabase>(std::move(tables));
        // The creation code works on the connection held here, so the recorder has to be put in
        // place first. The database name below stays the same for every key, users and log
        // included, because the recorder takes whatever is sent to it.
        datastore::dbg1 = db;
        ambrel::platform::tell(dbcreatetablesB(QStringLiteral("ambrelitems"), key));
        return db;
    }
};

// Both ends are included: for items with 26 and 35 this gives ten statements, from itemfield26 to
// itemfield35.
QStringList adds(const QString& table, const QString& prefix, int first, int last, const QString& type) {
    QStringList statements;
    for (int n = first; n <= last; ++n) {
        // The first call fills the table and the prefix in one pass; each later one fills the
        // lowest marker left, so the number must come before the type.
        statements.append(QStringLiteral("alter table %1 add %2%3 %4").arg(table, prefix).arg(n).arg(type));
    }
    return statements;
}

// The same columns as a create statement defines them.
QStringList columns(const QString& prefix, int first, int last, const QString& type) {
    // Both ends are included here as well, and equal ends give a single definition, as used for a
    // column whose type differs from its neighbours'.
    QStringList definitions;
    for (int n = first; n <= last; ++n) definitions.append(QStringLiteral("%1%2 %3").arg(prefix).arg(n).arg(type));
    return definitions;
}

// The condition is false for every row, so the answer carries the columns and no data.
// RecordingDatabase finds the table's name by its place in this text, so the wording up to the
// name has to stay as it is.
QString probe(const QString& table) { return QStringLiteral("select * from %1 where 1 = 0").arg(table); }

// The three picture tables, for items, users and locations, differ in name only.
QString pictures(const QString& name) {
    return QStringLiteral("create table %1 (ID varchar(50) NOT NULL, Picture text, primary key (ID))").arg(name);
}

// The eight columns that log, curlist and reservelist begin with. Each adds its own after them,
// and the log also widens the status.
const QString kBooking = QStringLiteral(
    "date varchar(10), time varchar(10), seconds varchar(15), itemid varchar(50), userid varchar(50), "
    "username varchar(90), status varchar(3), dispnum varchar(30)");

// A new table is made with its every column at once, the columns that later versions added after
// those of its first shape, each with its type as the add form spells it.
TEST_F(SqlServerDialectTest, NewTablesAreCreatedWholeWithTheSqlServerTypes) {
    const QString v50 = QStringLiteral("varchar(50)");
    struct Row {
        QString key;
        QStringList statements;
    };
    // The key clause brings its own comma, so it is placed straight after the columns; a table
    // without a key leaves nothing behind there.
    const auto made = [](const QString& table, const QStringList& columns, const QString& key = {}) {
        return QStringLiteral("create table %1 (%2%3)")
            .arg(table, columns.join(QStringLiteral(", ")),
                 key.isEmpty() ? QString() : QStringLiteral(", primary key (%1)").arg(key));
    };
    // Users and locations share one shape of 26 columns, numbered 0 to 25. Only the name, the
    // prefix, the type of column 9 and the picture table vary between them.
    auto recordTable = [&](const QString& table, const QString& prefix, const QString& streetType,
                           const QString& pictureTable) {
        // The expected order is probe, create, then the same for the picture table: a table is
        // asked for just before it is made, not all of them at the start.
        return QStringList{
            probe(table),
            made(table,
                 QStringList{prefix + QStringLiteral("0 varchar(50) NOT NULL")} + columns(prefix, 1, 8, v50) +
                     QStringList{prefix + QStringLiteral("9 ") + streetType} + columns(prefix, 10, 19, v50) +
                     columns(prefix, 20, 20, QStringLiteral("varchar(150)")) + columns(prefix, 21, 25, v50),
                 prefix + u'0'),
            probe(pictureTable), pictures(pictureTable)};
    };
    const QString item = QStringLiteral("itemfield");
    // Each list is the complete traffic for its key, in order, so a statement too many fails the
    // test as much as one that is missing. The items ranges add up to 37 columns, itemfield0 to
    // itemfield36, which is the full width that the next test counts against. Indexes come after
    // the table they belong to.
    const QList<Row> rows{
        {QStringLiteral("items"),
         {probe(QStringLiteral("items")),
          made(QStringLiteral("items"),
               QStringList{QStringLiteral("itemfield0 varchar(50) NOT NULL")} +
                   columns(item, 1, 7, QStringLiteral("varchar(100)")) +
                   columns(item, 8, 8, QStringLiteral("varchar(150)")) + columns(item, 9, 18, v50) +
                   columns(item, 19, 25, QStringLiteral("varchar(150)")) + columns(item, 26, 35, v50) +
                   QStringList{QStringLiteral("itemfield36 text")},
               QStringLiteral("itemfield0")),
          probe(QStringLiteral("Pictures")), pictures(QStringLiteral("Pictures"))}},
        // The street is narrower on SQL Server for users, not for locations.
        {QStringLiteral("users"),
         recordTable(QStringLiteral("users"), QStringLiteral("userfield"), v50, QStringLiteral("Picturesu"))},
        {QStringLiteral("locations"), recordTable(QStringLiteral("locations"), QStringLiteral("locfield"),
                                                  QStringLiteral("varchar(90)"), QStringLiteral("Picturesl"))},
        {QStringLiteral("log"),
         {probe(QStringLiteral("log")),
          // The log's status holds the process word and the stage texts too.
          QStringLiteral("create table log (%1, units int, price varchar(20), discount varchar(20), tax "
                         "varchar(20), serial varchar(50), linetax varchar(20))")
              .arg(QString(kBooking).replace(QStringLiteral("status varchar(3)"),
                                             QStringLiteral("status varchar(100)"))),
          probe(QStringLiteral("transdata")),
          QStringLiteral("create table transdata (dispnum varchar(30), data1 varchar(255), data2 varchar(255), "
                         "data3 varchar(255), data4 varchar(255), data Text)")}},
        {QStringLiteral("curlist"),
         {probe(QStringLiteral("curlist")),
          QStringLiteral("create table curlist (%1, units int, serial varchar(50))").arg(kBooking),
          QStringLiteral("create index curlist_item_user on curlist (itemid, userid)"),
          QStringLiteral("create index curlist_user on curlist (userid)")}},
        {QStringLiteral("loclist"),
         {probe(QStringLiteral("loclist")),
          QStringLiteral("create table loclist (date varchar(10), time varchar(10), seconds varchar(15), "
                         "itemid varchar(50), locid varchar(50), username varchar(90))")}},
        {QStringLiteral("reservelist"),
         {probe(QStringLiteral("reservelist")),
          QStringLiteral("create table reservelist (%1, units int, arrival int)").arg(kBooking),
          QStringLiteral("create index reservelist_item on reservelist (itemid)")}},
        {QStringLiteral("depositlist"),
         {probe(QStringLiteral("depositlist")),
          QStringLiteral(
              "create table depositlist (date varchar(10), time varchar(10), userid varchar(50), units money)")}},
        {QStringLiteral("pendingitems"),
         {probe(QStringLiteral("pendingitems")),
          QStringLiteral("create table pendingitems (booking varchar(40), itemid varchar(50), userid varchar(50), "
                         "direction varchar(3), itembefore Text, itemafter Text, seq int, witness varchar(40))"),
          QStringLiteral("create unique index pendingitems_booking on pendingitems (booking)"),
          // The row that queues every desk's bookings.
          QStringLiteral("insert into pendingitems (booking, seq) values ('sequence', 0)")}},
        {QStringLiteral("bookeditems"),
         {probe(QStringLiteral("bookeditems")), QStringLiteral("create table bookeditems (booking varchar(40))"),
          QStringLiteral("create unique index bookeditems_booking on bookeditems (booking)")}},
        {QStringLiteral("dispnumber"),
         {probe(QStringLiteral("dispnumber")),
          QStringLiteral("create table dispnumber (prefix varchar(30), body varchar(30))"),
          QStringLiteral("create unique index dispnumber_prefix on dispnumber (prefix)")}},
        // The runs of count and kit files, each once, and each entry of a run once.
        {QStringLiteral("stockruns"),
         {probe(QStringLiteral("stockruns")),
          QStringLiteral("create table stockruns (run varchar(80), file varchar(64), name Text, began varchar(10), "
                         "desk Text, ended varchar(10))"),
          QStringLiteral("create unique index stockruns_run on stockruns (run)"),
          QStringLiteral("create index stockruns_file on stockruns (file)")}},
        {QStringLiteral("stockentries"),
         {probe(QStringLiteral("stockentries")),
          QStringLiteral("create table stockentries (mark varchar(40), run varchar(80), place varchar(40), outcome "
                         "varchar(1))"),
          QStringLiteral("create unique index stockentries_mark on stockentries (mark)"),
          QStringLiteral("create unique index stockentries_place on stockentries (run, place)")}},
        {QStringLiteral("complist"),
         {probe(QStringLiteral("complist")),
          QStringLiteral("create table complist (date varchar(10), time varchar(10), seconds varchar(15), "
                         "masteritemid varchar(50), itemid varchar(50), username varchar(90), itename varchar(90))")}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.key.toStdString());
        // No tables are passed, so the recorder refuses each probe and the table counts as new.
        // Every key gets a fresh recorder, which keeps the statements of one row out of the next.
        const auto db = shape(row.key);
        EXPECT_EQ(db->statements, row.statements);
    }
    // A refused probe is the ordinary sign of a new table, so the operator must see nothing of it.
    EXPECT_EQ(responder_.messages(), QStringList());
}

// Starts from tables of a given width and expects statements for the columns to the right of it
// alone. The recorder names its columns from the schema, so a width of 26 for items means that
// itemfield0 to itemfield25 are there.
TEST_F(SqlServerDialectTest, AnExistingTableGainsOnlyTheColumnsItsShapeLacks) {
    const QString v50 = QStringLiteral("varchar(50)");
    const QString items = QStringLiteral("items");
    const QString item = QStringLiteral("itemfield");
    // Columns 10 to 14 of the log. The eight booking columns and units make up the first nine, so
    // a log of 9 columns needs this whole list and one of 8 needs units ahead of it.
    const QStringList logTail{QStringLiteral("alter table log add price varchar(20)"),
                              QStringLiteral("alter table log add discount varchar(20)"),
                              QStringLiteral("alter table log add tax varchar(20)"),
                              QStringLiteral("alter table log add serial varchar(50)"),
                              QStringLiteral("alter table log add linetax varchar(20)")};
    // What is left once price, discount and tax are there, as in a log of 12 columns.
    const QStringList serialOnly{QStringLiteral("alter table log add serial varchar(50)"),
                                 QStringLiteral("alter table log add linetax varchar(20)")};
    // The map gives the width of each table that the source holds; a table left out of it is
    // refused when probed. The picture tables and transdata are therefore listed at their full
    // width wherever a row is not about them, or their creation would appear among the changes.
    struct Row {
        const char* name;
        QString key;
        QMap<QString, int> tables;
        QStringList changes;
    };
    // The widths are traced from the left: users of 20 columns end at userfield19, so 20 to 25 are
    // added, the first of them with its wider type. A log of 10 columns already has price, so the
    // first entry of the list is dropped. The loan list gains its missing column but no index, as
    // its indexes are sent only along with a new table.
    const QList<Row> rows{
        {"items of 26 columns",
         items,
         {{items, 26}, {QStringLiteral("Pictures"), 2}},
         adds(items, item, 26, 35, v50) + QStringList{QStringLiteral("alter table items add itemfield36 text")}},
        {"items of 36 columns",
         items,
         {{items, 36}, {QStringLiteral("Pictures"), 2}},
         {QStringLiteral("alter table items add itemfield36 text")}},
        {"items of 37 columns", items, {{items, 37}, {QStringLiteral("Pictures"), 2}}, {}},
        // The probe spells the picture table as it is created: "pictures" would not find "Pictures".
        {"items without their picture table", items, {{items, 37}}, {pictures(QStringLiteral("Pictures"))}},
        {"a log of 8 columns",
         QStringLiteral("log"),
         {{QStringLiteral("log"), 8}, {QStringLiteral("transdata"), 6}},
         QStringList{QStringLiteral("alter table log add units int")} + logTail},
        {"a log of 9 columns",
         QStringLiteral("log"),
         {{QStringLiteral("log"), 9}, {QStringLiteral("transdata"), 6}},
         logTail},
        // Stopped in the middle of an earlier start's additions: what is missing by name.
        {"a log of 10 columns",
         QStringLiteral("log"),
         {{QStringLiteral("log"), 10}, {QStringLiteral("transdata"), 6}},
         logTail.mid(1)},
        {"a log of 12 columns",
         QStringLiteral("log"),
         {{QStringLiteral("log"), 12}, {QStringLiteral("transdata"), 6}},
         serialOnly},
        {"a log of 13 columns",
         QStringLiteral("log"),
         {{QStringLiteral("log"), 13}, {QStringLiteral("transdata"), 6}},
         {QStringLiteral("alter table log add linetax varchar(20)")}},
        {"a log of 14 columns",
         QStringLiteral("log"),
         {{QStringLiteral("log"), 14}, {QStringLiteral("transdata"), 6}},
         {}},
        {"a loan list of 9 columns",
         QStringLiteral("curlist"),
         {{QStringLiteral("curlist"), 9}},
         {QStringLiteral("alter table curlist add serial varchar(50)")}},
        // A table that lacks columns cannot keep what the program writes there.
        {"users of 20 columns",
         QStringLiteral("users"),
         {{QStringLiteral("users"), 20}, {QStringLiteral("Picturesu"), 2}},
         adds(QStringLiteral("users"), QStringLiteral("userfield"), 20, 20, QStringLiteral("varchar(150)")) +
             adds(QStringLiteral("users"), QStringLiteral("userfield"), 21, 25, v50)},
        {"locations of 25 columns",
         QStringLiteral("locations"),
         {{QStringLiteral("locations"), 25}, {QStringLiteral("Picturesl"), 2}},
         adds(QStringLiteral("locations"), QStringLiteral("locfield"), 25, 25, v50)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Only the changes are compared, so the probes need not be listed in each row. An empty
        // list means that a table of full width is left alone, which is what makes it harmless to
        // run the shaping at every start.
        EXPECT_EQ(shape(row.key, row.tables)->changes(), row.changes);
    }
    // Adding columns to an older table is done without a word to the operator.
    EXPECT_EQ(responder_.messages(), QStringList());
}

// A locking read is a table hint there: it holds the row, and the range of a row that is not there,
// so that two transactions that both find the row that queues the bookings missing do not both go on.
TEST_F(SqlServerDialectTest, ALockingReadHoldsTheRowOrTheRangeWhereItIsMissing) {
    // The dialect is chosen by back end and server type together, since ODBC alone does not tell
    // which SQL the source speaks. No connection is needed for these checks.
    const SqlDialect& dialect = SqlDialect::of(ambrel::platform::DatabaseBackend::Odbc, OdbcDialect::SqlServer);
    // The hint belongs to the table reference, so it has to stand between the table's name and the
    // condition; at the end of the statement SQL Server would not accept it. Of the three words,
    // updlock keeps a second reader of the same kind waiting, and holdlock keeps the lock to the
    // end of the transaction and extends it to the missing key's range.
    EXPECT_EQ(dialect.lockedSelect(QStringLiteral("select seq from pendingitems where booking = ?")),
              QStringLiteral("select seq from pendingitems with (updlock, holdlock, rowlock) where booking = ?"));
    // Another connection's locks are waited for a few seconds, not for ever as the server would.
    EXPECT_EQ(dialect.lockWait, QStringLiteral("set lock_timeout 5000"));
}

}  // namespace
