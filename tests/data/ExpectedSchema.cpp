/*
 * Builds, for a back end and a role, the tables and indexes that a test expects, as plain lines of
 * text such as "name type". Many tables are written as Columns chains, which pass the declared
 * types through reported() so that they read as the back end words them, and tablesOfRole gathers
 * the tables of one role. expectedSchema adds the version table to these, and expectedOdbcSchema
 * merges all four roles into one. The sort key columns and their indexes come from separate
 * functions, which have to agree on names and on the number of cells. Nothing here opens a
 * database or keeps state between calls.
 */
#include "data/ExpectedSchema.h"

namespace ambrel::testing {

using namespace Qt::StringLiterals;

namespace {

// A declared type as the back end reports it back.
QString reported(Backend backend, const QString& declared) {
    // Types are matched in lower case, so a declaration may be written in any case. The embedded
    // back end gives a type back as declared, while the other two turn integer and int into
    // int(11) and long varbinary into mediumblob. Anything else passes on in lower case, such as
    // decimal(19,4), and an empty type stays empty.
    const QString type = declared.toLower();
    if (backend == Backend::Embedded) return type;
    if (type == u"integer" || type == u"int") return QStringLiteral("int(11)");
    if (type == u"long varbinary") return QStringLiteral("mediumblob");
    return type;
}

// One type per back end: embedded, MySQL, generic ODBC.
QString pick(Backend backend, const char* embedded, const char* mysql, const char* odbc) {
    // A back end that is neither embedded nor MySQL takes the last choice. The choice is then
    // worded by reported(), so "Blob", "LONGBLOB" and "Long VarBinary" come out as blob, longblob
    // and mediumblob.
    const char* chosen = backend == Backend::Embedded ? embedded : backend == Backend::MySql ? mysql : odbc;
    return reported(backend, QString::fromLatin1(chosen));
}

// Collects the columns of a table as lines, in the order of the calls. The calls chain because
// each one returns the same object, and lines() ends the chain. Moving a call moves the column in
// the expected layout too.
class Columns {
public:
    explicit Columns(Backend backend) : backend_(backend) {}
    Columns& key(const QString& name) {
        // Written out without reported() or listText(), so the key keeps its width on the embedded
        // back end as well.
        lines_.append(name + QStringLiteral(" varchar(50) key"));
        return *this;
    }
    Columns& add(const QString& name, const QString& type) {
        // Only the type is converted; the name keeps its case. An empty type leaves the name with
        // a space after it, a form that the search tables further down are built from.
        lines_.append(name + u' ' + reported(backend_, type));
        return *this;
    }
    Columns& range(const QString& prefix, int first, int last, const QString& type) {
        // Both ends are included: "data" from 1 to 4 gives data1, data2, data3 and data4. A first
        // number above the last one adds nothing.
        for (int n = first; n <= last; ++n) add(prefix + QString::number(n), type);
        return *this;
    }
    // Widths that the embedded back end leaves out in the list tables.
    Columns& listText(const QString& name, int width) {
        // A date of width 10 becomes "date varchar" on the embedded back end and "date
        // varchar(10)" on the other two. A column that has to keep its width everywhere goes
        // through add() instead.
        return add(
            name, backend_ == Backend::Embedded ? QStringLiteral("varchar") : QStringLiteral("varchar(%1)").arg(width));
    }
    // MariaDB's generated columns of the record list's sort keys (expectedIndexes), which "select *"
    // leaves out.
    Columns& sortKeys(const QString& table, int cells) {
        // Elsewhere the table has no such columns, and the chain goes on unchanged.
        if (backend_ != Backend::MySql) return *this;
        // Cells count from 0, so six cells of items give items_sort0 to items_sort5.
        // sortKeyIndexes makes the same names, so a change in the number of cells has to be made
        // in expectedIndexes too.
        for (int cell = 0; cell < cells; ++cell)
            add(QStringLiteral("%1_sort%2").arg(table).arg(cell), QStringLiteral("varbinary(2048)"));
        return *this;
    }
    // Returns a copy, so the list outlives the temporary object that a chain is often started on.
    QStringList lines() const { return lines_; }

private:
    Backend backend_;
    QStringList lines_;
};

// One layout for every picture table, so the copies that several roles bring along are equal when
// expectedOdbcSchema merges them.
QStringList pictures(Backend backend) {
    return Columns(backend)
        .key(QStringLiteral("ID"))
        .add(QStringLiteral("Picture"), pick(backend, "Blob", "LONGBLOB", "Long VarBinary"))
        .lines();
}

// The prefix names the columns, while the table name goes only into the sort keys. The numbers run
// from 0 to 25 without a gap, with 9 and 20 wider than their neighbours. That makes 26 lines, and
// 31 on MySQL with the five sort keys.
QStringList recordTable(Backend backend, const QString& table, const QString& prefix) {
    const QString v50 = QStringLiteral("varchar(50)");
    return Columns(backend)
        .key(prefix + u'0')
        .range(prefix, 1, 8, v50)
        .add(prefix + u'9', QStringLiteral("varchar(90)"))
        .range(prefix, 10, 19, v50)
        .add(prefix + QStringLiteral("20"), QStringLiteral("varchar(150)"))
        .range(prefix, 21, 25, v50)
        .sortKeys(table, 5)
        .lines();
}

LiveSchema logTables(Backend backend) {
    // Reads integer on the embedded back end and int(11) on the other two. add() converts it a
    // second time, which changes nothing, as int(11) is not among the types that reported()
    // rewrites.
    const QString listUnits = pick(backend, "integer", "integer", "int");
    // Appends the eight columns that log, curlist and reservelist begin with, and returns the
    // object it was given. It takes a plain reference, so the caller needs a named Columns and
    // reads the lines from that name afterwards. The status is 3 wide unless the caller asks for
    // more.
    auto booking = [&](Columns& c, int statusWidth = 3) -> Columns& {
        return c.listText(QStringLiteral("date"), 10)
            .listText(QStringLiteral("time"), 10)
            .listText(QStringLiteral("seconds"), 15)
            // as wide as the record keys they hold
            .listText(QStringLiteral("itemid"), 50)
            .listText(QStringLiteral("userid"), 50)
            .listText(QStringLiteral("username"), 90)
            .listText(QStringLiteral("status"), statusWidth)
            .listText(QStringLiteral("dispnum"), 30);
    };
    LiveSchema schema;
    // Building as for MySQL makes listText write the widths, which it would drop for the embedded
    // back end.
    Columns log(Backend::MySql);  // the log keeps its widths on every back end
    booking(log, 100);            // the process word and stage texts
    QStringList logLines = log.lines();
    // Appended by hand with the real back end, because the builder above would write int(11) for
    // the embedded one too, where integer is expected.
    logLines.append(QStringLiteral("units ") + pick(backend, "integer", "integer", "int"));
    // A till line's amounts, as wide as the largest the till works with.
    logLines += QStringList{QStringLiteral("price varchar(20)"), QStringLiteral("discount varchar(20)"),
                            QStringLiteral("tax varchar(20)"), QStringLiteral("serial varchar(50)"),
                            QStringLiteral("linetax varchar(20)")};
    schema.insert(QStringLiteral("log"), logLines);
    // These columns go through add() and range(), not listText(), so their widths stand on the
    // embedded back end as well. The plain data column comes after data1 to data4.
    schema.insert(QStringLiteral("transdata"), Columns(backend)
                                                   .add(QStringLiteral("dispnum"), QStringLiteral("varchar(30)"))
                                                   .range(QStringLiteral("data"), 1, 4, QStringLiteral("varchar(255)"))
                                                   .add(QStringLiteral("data"), QStringLiteral("Text"))
                                                   .lines());
    Columns curlist(backend);
    // The status keeps its default width of 3 here, against 100 in the log. The serial goes
    // through add(), so on the embedded back end it shows a width although the eight columns
    // before it show none.
    booking(curlist)
        .add(QStringLiteral("units"), listUnits)
        .add(QStringLiteral("serial"), QStringLiteral("varchar(50)"));
    schema.insert(QStringLiteral("curlist"), curlist.lines());
    Columns reservelist(backend);
    booking(reservelist)
        .add(QStringLiteral("units"), listUnits)
        .add(QStringLiteral("arrival"), pick(backend, "integer", "integer", "int"));
    schema.insert(QStringLiteral("reservelist"), reservelist.lines());
    schema.insert(QStringLiteral("loclist"), Columns(backend)
                                                 .listText(QStringLiteral("date"), 10)
                                                 .listText(QStringLiteral("time"), 10)
                                                 .listText(QStringLiteral("seconds"), 15)
                                                 .listText(QStringLiteral("itemid"), 50)
                                                 .listText(QStringLiteral("locid"), 50)
                                                 .listText(QStringLiteral("username"), 90)
                                                 .lines());
    schema.insert(QStringLiteral("depositlist"),
                  Columns(backend)
                      .listText(QStringLiteral("date"), 10)
                      .listText(QStringLiteral("time"), 10)
                      .listText(QStringLiteral("userid"), 50)
                      // generic ODBC: a portable decimal in place of SQL Server's money
                      .add(QStringLiteral("units"), pick(backend, "double", "double", "decimal(19,4)"))
                      .lines());
    schema.insert(QStringLiteral("complist"), Columns(backend)
                                                  .listText(QStringLiteral("date"), 10)
                                                  .listText(QStringLiteral("time"), 10)
                                                  .listText(QStringLiteral("seconds"), 15)
                                                  .listText(QStringLiteral("masteritemid"), 50)
                                                  .listText(QStringLiteral("itemid"), 50)
                                                  .listText(QStringLiteral("username"), 90)
                                                  .listText(QStringLiteral("itename"), 90)
                                                  .lines());
    schema.insert(QStringLiteral("pendingitems"),
                  Columns(backend)
                      .listText(QStringLiteral("booking"), 40)
                      .listText(QStringLiteral("itemid"), 50)
                      .listText(QStringLiteral("userid"), 50)
                      .listText(QStringLiteral("direction"), 3)
                      .add(QStringLiteral("itembefore"), QStringLiteral("Text"))
                      .add(QStringLiteral("itemafter"), QStringLiteral("Text"))
                      .add(QStringLiteral("seq"), pick(backend, "integer", "integer", "int"))
                      // Gained after its create statement: with its width on every back end.
                      .add(QStringLiteral("witness"), QStringLiteral("varchar(40)"))
                      .lines());
    schema.insert(QStringLiteral("dispnumber"),
                  Columns(backend).listText(QStringLiteral("prefix"), 30).listText(QStringLiteral("body"), 30).lines());
    // The witness goes through listText here, so the embedded back end shows it without a width,
    // unlike the witness of pendingitems.
    schema.insert(QStringLiteral("pendingchanges"),
                  Columns(backend)
                      .listText(QStringLiteral("token"), 40)
                      .add(QStringLiteral("seq"), pick(backend, "integer", "integer", "int"))
                      .listText(QStringLiteral("recordid"), 50)
                      .listText(QStringLiteral("kind"), 3)
                      .add(QStringLiteral("detail"), QStringLiteral("Text"))
                      .listText(QStringLiteral("witness"), 40)
                      .lines());
    schema.insert(QStringLiteral("logmarks"), Columns(backend).listText(QStringLiteral("mark"), 40).lines());
    return schema;
}

// Fields 0 to 36 make 37 lines, and 43 on MySQL with the six sort keys. Field 36 is the one whose
// type depends on the back end: text on MySQL, varchar(1024) on the other two. The search tables
// in tablesOfRole pick their columns by these same numbers, so renumbering a field touches both
// places.
QStringList items(Backend backend) {
    const QString item = QStringLiteral("itemfield");
    return Columns(backend)
        .key(item + u'0')
        .range(item, 1, 7, QStringLiteral("varchar(100)"))
        .add(item + u'8', QStringLiteral("varchar(150)"))
        .range(item, 9, 18, QStringLiteral("varchar(50)"))
        .range(item, 19, 25, QStringLiteral("varchar(150)"))
        .range(item, 26, 35, QStringLiteral("varchar(50)"))
        .add(item + QStringLiteral("36"), pick(backend, "varchar(1024)", "text", "varchar(1024)"))
        .sortKeys(QStringLiteral("items"), 6)
        .lines();
}

LiveSchema tablesOfRole(Backend backend, Role role) {
    // There is no default case, so a compiler can warn when a role is added without its tables.
    // The empty schema at the end is for a value outside the enumeration.
    switch (role) {
        case Role::Items: {
            // These tables are expected on all back ends; the search tables are added below, where
            // the back ends differ.
            LiveSchema schema{
                {QStringLiteral("items"), items(backend)},
                {QStringLiteral("pictures"), pictures(backend)},
                {QStringLiteral("bookeditems"), Columns(backend).listText(QStringLiteral("booking"), 40).lines()},
                {QStringLiteral("stockmarks"), Columns(backend).listText(QStringLiteral("mark"), 40).lines()},
                {QStringLiteral("changeditems"), Columns(backend).listText(QStringLiteral("token"), 40).lines()},
                // The runs of count and kit files, and the entries each wrote.
                {QStringLiteral("stockruns"), Columns(backend)
                                                  .listText(QStringLiteral("run"), 80)
                                                  .listText(QStringLiteral("file"), 64)
                                                  .add(QStringLiteral("name"), QStringLiteral("Text"))
                                                  .listText(QStringLiteral("began"), 10)
                                                  .add(QStringLiteral("desk"), QStringLiteral("Text"))
                                                  .listText(QStringLiteral("ended"), 10)
                                                  .lines()},
                {QStringLiteral("stockentries"), Columns(backend)
                                                     .listText(QStringLiteral("mark"), 40)
                                                     .listText(QStringLiteral("run"), 80)
                                                     .listText(QStringLiteral("place"), 40)
                                                     .listText(QStringLiteral("outcome"), 1)
                                                     .lines()}};
            // The substring index of the columns that the item search and the item list's search look
            // at, its notes of the rows changed since they went into it (with the values they had),
            // and its state (the columns it was made for, and how far its first filling has come). The
            // embedded files keep a full-text table; MariaDB a number for each row and the lists of
            // the rows that hold each piece, a block of numbers at a time.
            const QString item = QStringLiteral("itemfield");
            // With an empty type each line is the bare name and a space, such as "itemfield0 ".
            // Fields 7, 10 and 26 to 35 are left out, which leaves 7 + 2 + 15 + 1 = 25 lines. Both
            // branches below build on this list, so a field added here is expected in the search
            // tables of both back ends.
            const QStringList searched = Columns(backend)
                                             .range(item, 0, 6, QString())
                                             .range(item, 8, 9, QString())
                                             .range(item, 11, 25, QString())
                                             .add(item + QStringLiteral("36"), QString())
                                             .lines();
            // ODBC takes neither branch, so no search tables are expected there.
            if (backend == Backend::Embedded) {
                schema.insert(QStringLiteral("items_search"), searched);
                // The searched columns follow the table's own two, still without a type, which
                // makes 27 lines.
                schema.insert(
                    QStringLiteral("items_search_pending"),
                    QStringList{QStringLiteral("id integer key"), QStringLiteral("indexed integer")} + searched);
                schema.insert(QStringLiteral("items_search_state"),
                              QStringList{QStringLiteral("columns text"), QStringLiteral("upto integer")});
            } else if (backend == Backend::MySql) {
                // These lines do not pass through reported(), so they have to be spelled as the
                // server gives them back: int(11), not integer.
                QStringList noted{QStringLiteral("id varchar(50) key"), QStringLiteral("indexed int(11) not null"),
                                  QStringLiteral("changes int(11) not null"), QStringLiteral("seen int(11) not null"),
                                  QStringLiteral("done int(11) not null")};
                // Without trimmed() the space left by the empty type would stay, and the line
                // would hold two spaces before text. "itemfield0 " becomes "itemfield0 text", and
                // the whole list has 5 + 25 = 30 lines.
                for (const QString& column : searched) noted << column.trimmed() + QStringLiteral(" text");
                schema.insert(QStringLiteral("items_search_rows"),
                              {QStringLiteral("n int(10) unsigned key"), QStringLiteral("id varchar(50) not null")});
                // Two columns marked key are the parts of one primary key: step with low here,
                // gram with block in the lists below.
                schema.insert(QStringLiteral("items_search_recent"),
                              {QStringLiteral("step bigint(20) key"), QStringLiteral("low varchar(50) key"),
                               QStringLiteral("high varchar(50) not null")});
                schema.insert(QStringLiteral("items_search_lists"), {QStringLiteral("gram int(10) unsigned key"),
                                                                     QStringLiteral("block int(10) unsigned key"),
                                                                     QStringLiteral("list varbinary(512) not null")});
                schema.insert(QStringLiteral("items_search_noted"), noted);
                schema.insert(QStringLiteral("items_search_status"),
                              {QStringLiteral("columns text"), QStringLiteral("filling int(11)"),
                               QStringLiteral("upto varchar(50)"), QStringLiteral("collation varchar(64)"),
                               QStringLiteral("charset varchar(64)"), QStringLiteral("steps bigint(20) not null")});
            }
            return schema;
        }
        case Role::Users:
            return {
                {QStringLiteral("users"), recordTable(backend, QStringLiteral("users"), QStringLiteral("userfield"))},
                {QStringLiteral("pictures"), pictures(backend)},
                {QStringLiteral("bookedusers"), Columns(backend).listText(QStringLiteral("booking"), 40).lines()},
                {QStringLiteral("changedusers"), Columns(backend).listText(QStringLiteral("token"), 40).lines()}};
        case Role::Locations:
            return {{QStringLiteral("locations"),
                     recordTable(backend, QStringLiteral("locations"), QStringLiteral("locfield"))},
                    {QStringLiteral("pictures"), pictures(backend)}};
        case Role::Log:
            return logTables(backend);
    }
    return {};
}

}  // namespace

LiveSchema expectedSchema(Backend backend, Role role) {
    // The version column added to the role's tables reads integer on the embedded back end and
    // int(11) on the other two.
    LiveSchema schema = tablesOfRole(backend, role);
    // The schema version that the database's tables were brought to, a row for each role it serves.
    schema.insert(QStringLiteral("schemaversion"), {QStringLiteral("part varchar(20) key"),
                                                    QStringLiteral("version ") + reported(backend, u"integer"_s)});
    return schema;
}

namespace {

// The record list's sort keys of a table: the cells of its list (the users' and locations' sixth
// is empty), each indexed so that a list sorted by its heading reads its rows in order. The
// embedded files index the cells' expressions; MariaDB indexes generated columns named as the
// index, and only where the table has a key to order rows of equal cells by (the log has none).
// ODBC sorts in the list.
QStringList sortKeyIndexes(Backend backend, const QString& table, int cells) {
    QStringList indexes;
    // This has to match the columns: sortKeys() adds none for ODBC, and logTables never calls it
    // for the log.
    if (backend == Backend::Odbc || (backend == Backend::MySql && table == u"log")) return indexes;
    for (int cell = 0; cell < cells; ++cell) {
        const QString name = QStringLiteral("%1_sort%2").arg(table).arg(cell);
        // An index on an expression has no column to name, so its brackets stay empty: "items
        // items_sort0 ()" on the embedded back end, "items items_sort0 (items_sort0)" on MySQL.
        indexes << QStringLiteral("%1 %2 (%3)").arg(table, name, backend == Backend::MySql ? name : QString());
    }
    return indexes;
}

}  // namespace

QStringList expectedIndexes(Backend backend, Role role) {
    // A line holds the table, the index name, the columns in index order and, where it applies,
    // the word unique. For the items role that gives 7 lines on ODBC, 7 + 6 = 13 on the embedded
    // back end and 7 + 6 + 1 = 14 on MySQL.
    QStringList indexes;
    switch (role) {
        case Role::Items:
            // A booking's mark is there once.
            indexes = QStringList{QStringLiteral("bookeditems bookeditems_booking (booking) unique"),
                                  QStringLiteral("changeditems changeditems_token (token) unique"),
                                  QStringLiteral("stockmarks stockmarks_mark (mark) unique"),
                                  // A run is there once, and so is each entry of it.
                                  QStringLiteral("stockruns stockruns_run (run) unique"),
                                  QStringLiteral("stockruns stockruns_file (file)"),
                                  QStringLiteral("stockentries stockentries_mark (mark) unique"),
                                  QStringLiteral("stockentries stockentries_place (run, place) unique")} +
                      sortKeyIndexes(backend, QStringLiteral("items"), 6);
            // The substring index's rows by their keys.
            if (backend == Backend::MySql) indexes << QStringLiteral("items_search_rows id (id) unique");
            break;
        case Role::Users:
            // A booking's mark is there once.
            indexes = QStringList{QStringLiteral("bookedusers bookedusers_booking (booking) unique"),
                                  QStringLiteral("changedusers changedusers_token (token) unique")} +
                      sortKeyIndexes(backend, QStringLiteral("users"), 5);
            break;
        case Role::Locations:
            // The sort keys are all there is for this role, so the list is empty on ODBC.
            indexes = sortKeyIndexes(backend, QStringLiteral("locations"), 5);
            break;
        case Role::Log:
            // A pending row's booking and a prefix's largest number are each there once.
            indexes = QStringList{QStringLiteral("curlist curlist_item_user (itemid, userid)"),
                                  QStringLiteral("curlist curlist_user (userid)"),
                                  QStringLiteral("dispnumber dispnumber_prefix (prefix) unique"),
                                  QStringLiteral("logmarks logmarks_mark (mark) unique"),
                                  QStringLiteral("pendingchanges pendingchanges_token (token) unique"),
                                  QStringLiteral("pendingitems pendingitems_booking (booking) unique"),
                                  QStringLiteral("reservelist reservelist_item (itemid)")} +
                      sortKeyIndexes(backend, QStringLiteral("log"), 6);
            break;
    }
    // The lists are joined from pieces that differ by back end, so sorting gives them one fixed
    // order and a new entry may be written anywhere above. A list compared with this one in order
    // has to be sorted the same way.
    indexes.sort();
    return indexes;
}

LiveSchema expectedOdbcSchema() {
    LiveSchema schema;
    for (Role role : {Role::Items, Role::Users, Role::Locations, Role::Log}) {
        // Merges the role's tables into the one schema. Tables that several roles bring, such as
        // pictures and schemaversion, are equal each time, so the order of the roles does not
        // matter.
        schema.insert(expectedSchema(Backend::Odbc, role));
    }
    // No single role names these two tables, so they are added by hand next to the pictures that
    // the roles brought.
    schema.insert(QStringLiteral("picturesu"), pictures(Backend::Odbc));
    schema.insert(QStringLiteral("picturesl"), pictures(Backend::Odbc));
    return schema;
}

}  // namespace ambrel::testing
