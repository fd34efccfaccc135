#include "data/schema/Schema.h"

#include "data/schema/ListCells.h"
#include "data/schema/RecordKinds.h"
#include "platform/Text.h"

#include <algorithm>

namespace ambrel::databaseutils {

using namespace Qt::StringLiterals;

namespace {

SchemaColumn text(const QString& name, int width) {
    return {.name = name, .type = ColumnType::Varchar, .width = width};
}

// Columns prefix + first ... prefix + last, all of one width.
QList<SchemaColumn> numbered(const QString& prefix, int first, int last, int width) {
    QList<SchemaColumn> columns;
    for (int n = first; n <= last; ++n) columns.append(text(prefix + QString::number(n), width));
    return columns;
}

SchemaColumn key(const QString& name) {
    return {.name = name, .type = ColumnType::Varchar, .width = 50, .notNull = true};
}

// A column that holds a record's key: as wide as the key, though earlier versions made it 30 wide.
SchemaColumn keyText(const QString& name) {
    return {.name = name, .type = ColumnType::Varchar, .width = 50, .widened = true};
}

// An amount of a till's line, as wide as the largest the till works with (and as the line's tax),
// though earlier versions made the price and discount 10 wide and the tax 6.
SchemaColumn amountText(const QString& name) {
    return {.name = name, .type = ColumnType::Varchar, .width = 20, .widened = true};
}

// The first eight columns of the log and of the loan and reservation lists.
QList<SchemaColumn> bookingColumns(int statusWidth = 3) {
    return {text(QStringLiteral("date"), 10),
            text(QStringLiteral("time"), 10),
            text(QStringLiteral("seconds"), 15),
            keyText(QStringLiteral("itemid")),
            keyText(QStringLiteral("userid")),
            text(QStringLiteral("username"), 90),
            text(QStringLiteral("status"), statusWidth),
            text(QStringLiteral("dispnum"), 30)};
}

// The log's status holds the process word and the stage texts of the process modes as well, which
// are as long as an item's status.
constexpr int kLogStatusWidth = 100;

// A user or location table: a key and 25 text columns, column 9 holding the street and
// column 20 the notes.
SchemaTable recordTable(const QString& name, const QString& prefix, int streetNarrowWidth, int pictureKind) {
    QList<SchemaColumn> added = numbered(prefix, 1, 8, 50);
    added.append({.name = prefix + QStringLiteral("9"), .width = 90, .narrowWidth = streetNarrowWidth});
    added += numbered(prefix, 10, 19, 50);
    added.append(text(prefix + QStringLiteral("20"), 150));
    added += numbered(prefix, 21, 25, 50);
    return {.key = name,
            .name = name,
            .created = {key(prefix + QStringLiteral("0"))},
            .primaryKey = prefix + QStringLiteral("0"),
            .upgrades = {{.columns = added}},
            .pictureKind = pictureKind,
            .checkAfterPicture = true};
}

// The columns that the search box's search of the items looks at, and those the record list
// window's looks at, in the order of their numbers.
QStringList itemSearchColumns() {
    const datastore::RecordKindRow& items = datastore::recordKind(datastore::RecordKind::Item);
    QList<int> numbers = items.searched + items.listSearched;
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    QStringList columns;
    for (const int column : numbers) columns.append(items.columnName(column));
    return columns;
}

QList<SchemaTable> buildTables() {
    const QString item = QStringLiteral("itemfield");
    const SchemaColumn units{.name = QStringLiteral("units"), .type = ColumnType::LogInteger};
    const SchemaColumn listUnits{.name = QStringLiteral("units"), .type = ColumnType::ListInteger};
    const SchemaColumn serial = text(QStringLiteral("serial"), 50);

    QList<SchemaTable> tables;
    tables.append(
        {.key = QStringLiteral("items"),
         .name = QStringLiteral("items"),
         .created = {key(item + QStringLiteral("0"))},
         .primaryKey = item + QStringLiteral("0"),
         .upgrades = {{.columns = numbered(item, 1, 7, 100) + numbered(item, 8, 8, 150) + numbered(item, 9, 18, 50) +
                                  numbered(item, 19, 25, 150)},
                      {.columns = numbered(item, 26, 35, 50)},
                      {.columns = {{.name = item + QStringLiteral("36"), .type = ColumnType::Notes}}}},
         .checkAfterUpgrades = true,
         .pictureKind = 0,
         // A search for text inside an item's columns (the search box's or the item list's) reads
         // the items that hold its pieces, not a million rows.
         .substringIndex = SubstringIndex{.name = QStringLiteral("items_search"), .columns = itemSearchColumns()}});
    tables.append(recordTable(QStringLiteral("users"), QStringLiteral("userfield"), 50, 1));
    tables.append(recordTable(QStringLiteral("locations"), QStringLiteral("locfield"), 0, 2));
    tables.append({.key = QStringLiteral("log"),
                   .name = QStringLiteral("log"),
                   .created = bookingColumns(kLogStatusWidth),
                   .checkAfterCreate = true,
                   .upgrades = {{.columns = {units}},
                                {.columns = {amountText(QStringLiteral("price")),
                                             amountText(QStringLiteral("discount")), amountText(QStringLiteral("tax"))},
                                 .checkAfter = true},
                                {.columns = {serial}, .checkAfter = true},
                                // A till's line keeps the tax it was charged, worked out once from
                                // the line's net; earlier versions' rows leave it empty.
                                {.columns = {text(QStringLiteral("linetax"), 20)}, .checkAfter = true}},
                   .companion = QStringLiteral("transdata")});
    tables.append({.key = QStringLiteral("transdata"),
                   .name = QStringLiteral("transdata"),
                   .created = {text(QStringLiteral("dispnum"), 30),
                               text(QStringLiteral("data1"), 255),
                               text(QStringLiteral("data2"), 255),
                               text(QStringLiteral("data3"), 255),
                               text(QStringLiteral("data4"), 255),
                               {.name = QStringLiteral("data"), .type = ColumnType::LongText}}});
    tables.append({.key = QStringLiteral("curlist"),
                   .name = QStringLiteral("curlist"),
                   .created = bookingColumns() + QList<SchemaColumn>{listUnits},
                   .listTable = true,
                   .checkAfterCreate = true,
                   .upgrades = {{.columns = {serial}, .checkAfter = true}},
                   // A booking reads the loan of an item and user; the user pages list a user's loans.
                   .indexes = {{.name = QStringLiteral("curlist_item_user"),
                                .columns = {QStringLiteral("itemid"), QStringLiteral("userid")}},
                               {.name = QStringLiteral("curlist_user"), .columns = {QStringLiteral("userid")}}}});
    tables.append({.key = QStringLiteral("loclist"),
                   .name = QStringLiteral("loclist"),
                   .created = {text(QStringLiteral("date"), 10), text(QStringLiteral("time"), 10),
                               text(QStringLiteral("seconds"), 15), keyText(QStringLiteral("itemid")),
                               keyText(QStringLiteral("locid")), text(QStringLiteral("username"), 90)},
                   .listTable = true,
                   .checkAfterCreate = true});
    tables.append({.key = QStringLiteral("reservelist"),
                   .name = QStringLiteral("reservelist"),
                   .created = bookingColumns() + QList<SchemaColumn>{listUnits},
                   .listTable = true,
                   .checkAfterCreate = true,
                   // The order of arrival, which orders the reservations made in the same second.
                   .upgrades = {{.columns = {{.name = QStringLiteral("arrival"), .type = ColumnType::LogInteger}}}},
                   // Every booking of an item reads the item's queue.
                   .indexes = {{.name = QStringLiteral("reservelist_item"), .columns = {QStringLiteral("itemid")}}}});
    tables.append({.key = QStringLiteral("depositlist"),
                   .name = QStringLiteral("depositlist"),
                   .created = {text(QStringLiteral("date"), 10),
                               text(QStringLiteral("time"), 10),
                               keyText(QStringLiteral("userid")),
                               {.name = QStringLiteral("units"), .type = ColumnType::Amount}},
                   .listTable = true,
                   .checkAfterCreate = true});
    tables.append({.key = QStringLiteral("complist"),
                   .name = QStringLiteral("complist"),
                   .created = {text(QStringLiteral("date"), 10), text(QStringLiteral("time"), 10),
                               text(QStringLiteral("seconds"), 15), keyText(QStringLiteral("masteritemid")),
                               keyText(QStringLiteral("itemid")), text(QStringLiteral("username"), 90),
                               text(QStringLiteral("itename"), 90)},
                   .listTable = true,
                   .checkAfterCreate = true});
    // The item records that a logged booking is still to bring up to date: the booking columns
    // before and after it, so that a booking interrupted between the two databases is completed.
    // The booking of the row of pendingitems that holds the last number given to a pending row (no
    // booking's token, "t" and a UUID, is ever this word). Every booking of every desk takes it first.
    const QString sequence = QStringLiteral("'sequence'");
    tables.append(
        {.key = QStringLiteral("pendingitems"),
         .name = QStringLiteral("pendingitems"),
         .created = {text(QStringLiteral("booking"), 40),
                     text(QStringLiteral("itemid"), 50),
                     text(QStringLiteral("userid"), 50),
                     text(QStringLiteral("direction"), 3),
                     {.name = QStringLiteral("itembefore"), .type = ColumnType::LongText},
                     {.name = QStringLiteral("itemafter"), .type = ColumnType::LongText}},
         .listTable = true,
         .checkAfterCreate = true,
         // The order the rows were written in, which is the order they are completed in; and, for
         // a booking of this version, the witness of changeditems, where its mark is written too:
         // an earlier version removes every row of bookeditems that no pending row names, so that
         // table can keep no witness of its own.
         .upgrades = {{.columns = {{.name = QStringLiteral("seq"), .type = ColumnType::LogInteger}}},
                      {.columns = {text(QStringLiteral("witness"), 40)}}},
         .indexes = {{.name = QStringLiteral("pendingitems_booking"),
                      .columns = {QStringLiteral("booking")},
                      .unique = true}},
         .firstRows = {QStringLiteral("insert into pendingitems (booking, seq) values (%1, 0)").arg(sequence)},
         .dumped = QStringLiteral("booking is null or booking <> %1").arg(sequence)});
    // The record changes that a logged journal row is still to bring about (RecordChange.h),
    // numbered from pendingitems' numbering row, in a table of their own: an earlier version reads
    // every row of pendingitems as a booking. Each names the witness of its table of marks that it
    // was written beside.
    tables.append(
        {.key = QStringLiteral("pendingchanges"),
         .name = QStringLiteral("pendingchanges"),
         .created = {text(QStringLiteral("token"), 40),
                     {.name = QStringLiteral("seq"), .type = ColumnType::LogInteger},
                     text(QStringLiteral("recordid"), 50),
                     text(QStringLiteral("kind"), 3),
                     {.name = QStringLiteral("detail"), .type = ColumnType::LongText},
                     text(QStringLiteral("witness"), 40)},
         .listTable = true,
         .checkAfterCreate = true,
         .indexes = {
             {.name = QStringLiteral("pendingchanges_token"), .columns = {QStringLiteral("token")}, .unique = true}}});
    // The largest transaction number that bookings carried, by prefix, kept in each booking's log
    // transaction: the settings file is written only at its next save.
    tables.append(
        {.key = QStringLiteral("dispnumber"),
         .name = QStringLiteral("dispnumber"),
         .created = {text(QStringLiteral("prefix"), 30), text(QStringLiteral("body"), 30)},
         .listTable = true,
         .checkAfterCreate = true,
         .indexes = {
             {.name = QStringLiteral("dispnumber_prefix"), .columns = {QStringLiteral("prefix")}, .unique = true}}});
    // In the items database: the bookings whose item update is committed, so that a pending row
    // whose booking never reached its item is told apart from one that did, whatever changed since.
    tables.append(
        {.key = QStringLiteral("bookeditems"),
         .name = QStringLiteral("bookeditems"),
         .created = {text(QStringLiteral("booking"), 40)},
         .listTable = true,
         .checkAfterCreate = true,
         .indexes = {
             {.name = QStringLiteral("bookeditems_booking"), .columns = {QStringLiteral("booking")}, .unique = true}}});
    // In the items database: the marks of the stock writes of a count or a kit check that earlier
    // versions left, which a run of the same file takes up (stock/FileRun.h); this version writes
    // none and removes none.
    tables.append(
        {.key = QStringLiteral("stockmarks"),
         .name = QStringLiteral("stockmarks"),
         .created = {text(QStringLiteral("mark"), 40)},
         .listTable = true,
         .checkAfterCreate = true,
         .indexes = {
             {.name = QStringLiteral("stockmarks_mark"), .columns = {QStringLiteral("mark")}, .unique = true}}});
    // In the items database: each run of a count or kit file (stock/FileRun.h), kept for a month:
    // its key (the file's digest and the run's number among the file's runs), the file as the
    // operator knows it, when and at which desk it began, and when it reached its end (empty until
    // then). Tables of their own, which no earlier version reads or removes rows of.
    tables.append(
        {.key = QStringLiteral("stockruns"),
         .name = QStringLiteral("stockruns"),
         .created = {text(QStringLiteral("run"), 80),
                     text(QStringLiteral("file"), 64),
                     {.name = QStringLiteral("name"), .type = ColumnType::LongText},
                     text(QStringLiteral("began"), 10),
                     {.name = QStringLiteral("desk"), .type = ColumnType::LongText},
                     text(QStringLiteral("ended"), 10)},
         .listTable = true,
         .checkAfterCreate = true,
         .indexes = {{.name = QStringLiteral("stockruns_run"), .columns = {QStringLiteral("run")}, .unique = true},
                     {.name = QStringLiteral("stockruns_file"), .columns = {QStringLiteral("file")}}}});
    // Each entry that a run wrote, in the entry's own transaction: its mark (by which a write whose
    // answer was lost is looked up), its run and its place in the file, once each, and whether this
    // version wrote it (W) or an earlier version's run did, whose mark in stockmarks it holds (E).
    tables.append(
        {.key = QStringLiteral("stockentries"),
         .name = QStringLiteral("stockentries"),
         .created = {text(QStringLiteral("mark"), 40), text(QStringLiteral("run"), 80),
                     text(QStringLiteral("place"), 40), text(QStringLiteral("outcome"), 1)},
         .listTable = true,
         .checkAfterCreate = true,
         .indexes = {{.name = QStringLiteral("stockentries_mark"), .columns = {QStringLiteral("mark")}, .unique = true},
                     {.name = QStringLiteral("stockentries_place"),
                      .columns = {QStringLiteral("run"), QStringLiteral("place")},
                      .unique = true}}});
    // In the log database: a row of every write of it whose commit a connection may leave
    // unanswered (a booking, a reservation or its cancelling, a move, a change of a balance, a link or
    // its removal, a sale's transaction record), written in the write's own transaction under the
    // desk's prefix, so that a write whose answer was lost is found by its own mark alone
    // (data/booking/WriteMarks.h).
    tables.append(
        {.key = QStringLiteral("logmarks"),
         .name = QStringLiteral("logmarks"),
         .created = {text(QStringLiteral("mark"), 40)},
         .listTable = true,
         .checkAfterCreate = true,
         .indexes = {{.name = QStringLiteral("logmarks_mark"), .columns = {QStringLiteral("mark")}, .unique = true}}});
    // In the users database, the same as bookeditems for the balance changes whose journal row is
    // pending.
    tables.append(
        {.key = QStringLiteral("bookedusers"),
         .name = QStringLiteral("bookedusers"),
         .created = {text(QStringLiteral("booking"), 40)},
         .listTable = true,
         .checkAfterCreate = true,
         .indexes = {
             {.name = QStringLiteral("bookedusers_booking"), .columns = {QStringLiteral("booking")}, .unique = true}}});
    // In the items and users databases: the record changes whose record is committed, and a row of
    // each table's own (its witness, "w" and a UUID) that the changes name.
    for (const QString& name : {QStringLiteral("changeditems"), QStringLiteral("changedusers")}) {
        tables.append(
            {.key = name,
             .name = name,
             .created = {text(QStringLiteral("token"), 40)},
             .listTable = true,
             .checkAfterCreate = true,
             .indexes = {
                 {.name = name + QStringLiteral("_token"), .columns = {QStringLiteral("token")}, .unique = true}}});
    }
    // The record list sorted by a heading reads its rows in order from the index of that heading's
    // cells, a part at a time, rather than sorting every row for each part.
    for (SchemaTable& table : tables) {
        const std::vector<ListCell>& cells = listCells(table.key);
        for (std::size_t cell = 0; cell < cells.size(); ++cell) {
            if (cells[cell].form == CellForm::Empty) continue;
            table.indexes.append({.name = table.name + QStringLiteral("_sort") + QString::number(cell),
                                  .sortedCell = static_cast<int>(cell)});
        }
    }
    return tables;
}

SchemaTable buildPictureTable(const QString& name) {
    return {.key = name,
            .name = name,
            .created = {key(QStringLiteral("ID")), {.name = QStringLiteral("Picture"), .type = ColumnType::Picture}},
            .primaryKey = QStringLiteral("ID")};
}

}  // namespace

const QList<SchemaTable>& schemaTables() {
    static const QList<SchemaTable> tables = buildTables();
    return tables;
}

const SchemaTable& schemaVersionTable() {
    static const SchemaTable table{
        .key = QStringLiteral("schemaversion"),
        .name = QStringLiteral("schemaversion"),
        .created = {{.name = QStringLiteral("part"), .type = ColumnType::Varchar, .width = 20, .notNull = true},
                    {.name = QStringLiteral("version"), .type = ColumnType::LogInteger}},
        .primaryKey = QStringLiteral("part")};
    return table;
}

const SchemaTable* schemaTable(QStringView key) {
    for (const SchemaTable& table : schemaTables()) {
        if (platform::sameText(table.key, key)) return &table;
    }
    return nullptr;
}

const SchemaTable& pictureTable(int kind, const SqlDialect& dialect) {
    static const SchemaTable pictures = buildPictureTable(QStringLiteral("Pictures"));
    static const SchemaTable userPictures = buildPictureTable(QStringLiteral("Picturesu"));
    static const SchemaTable locationPictures = buildPictureTable(QStringLiteral("Picturesl"));
    if (!dialect.oneSourceForAllDatabases) return pictures;
    if (kind == 1) return userPictures;
    if (kind == 2) return locationPictures;
    return pictures;
}

QList<SchemaColumn> allColumns(const SchemaTable& table) {
    QList<SchemaColumn> columns = table.created;
    for (const SchemaUpgrade& upgrade : table.upgrades) columns += upgrade.columns;
    return columns;
}

QString columnDefinition(const SchemaColumn& column, const SqlDialect& dialect, bool widthless) {
    const int width = dialect.narrowColumns && column.narrowWidth > 0 ? column.narrowWidth : column.width;
    QString definition = column.name + u' ' + dialect.typeText(column.type, width, widthless);
    if (column.notNull) definition += QStringLiteral(" NOT NULL");
    return definition;
}

namespace {

// The column's type with what follows it, as its definition spells them.
QString definedType(const SchemaColumn& column, const SqlDialect& dialect) {
    return columnDefinition(column, dialect).mid(column.name.size() + 1);
}

QString createOf(const SchemaTable& table, const SqlDialect& dialect, bool withUpgrades) {
    const bool widthless = table.listTable && dialect.widthlessListTables;
    QStringList parts;
    for (const SchemaColumn& column : table.created) parts.append(columnDefinition(column, dialect, widthless));
    if (withUpgrades) {
        for (const SchemaUpgrade& upgrade : table.upgrades) {
            for (const SchemaColumn& column : upgrade.columns)
                parts.append(dialect.addedColumnDefinition(column.name, definedType(column, dialect)));
        }
    }
    if (!table.primaryKey.isEmpty()) parts.append(QStringLiteral("primary key (%1)").arg(table.primaryKey));
    return QStringLiteral("create table %1 (%2)").arg(table.name, parts.join(QStringLiteral(", ")));
}

}  // namespace

QString createStatement(const SchemaTable& table, const SqlDialect& dialect) { return createOf(table, dialect, false); }

QString createWithUpgradesStatement(const SchemaTable& table, const SqlDialect& dialect) {
    return createOf(table, dialect, true);
}

QString addStatement(const SchemaTable& table, const SchemaColumn& column, const SqlDialect& dialect) {
    return dialect.addColumn(table.name, column.name, definedType(column, dialect));
}

QString statementOrder(const SchemaTable& table, const SqlDialect& dialect) {
    if (!dialect.statementOrder.contains(u"%1")) return dialect.statementOrder;
    return table.primaryKey.isEmpty() ? QString() : dialect.statementOrder.arg(table.primaryKey);
}

const SchemaIndex* sortKeyIndex(const SchemaTable& table, int cell) {
    for (const SchemaIndex& index : table.indexes) {
        if (index.sortedCell == cell) return &index;
    }
    return nullptr;
}

QString indexStatement(const SchemaTable& table, const SchemaIndex& index, const SqlDialect& dialect) {
    if (index.sortedCell >= 0) {
        const std::vector<ListCell>& cells = listCells(table.key);
        if (dialect.sortKeyIndex.isEmpty() || statementOrder(table, dialect).isEmpty() ||
            static_cast<std::size_t>(index.sortedCell) >= cells.size())
            return {};
        return dialect.sortKeyIndex.arg(index.name, table.name,
                                        sortKeyExpression(cells[static_cast<std::size_t>(index.sortedCell)], dialect));
    }
    return QStringLiteral("create %1index %2 on %3 (%4)")
        .arg(index.unique ? QStringLiteral("unique ") : QString(), index.name, table.name,
             index.columns.join(QStringLiteral(", ")));
}

QString widenStatement(const SchemaTable& table, const SchemaColumn& column, const SqlDialect& dialect) {
    return dialect.widenColumn.arg(table.name, column.name, definedType(column, dialect));
}

QString probeStatement(const SchemaTable& table) {
    return QStringLiteral("select * from ") + table.name + QStringLiteral(" where 1 = 0");
}

QString dumpStatement(const SchemaTable* table, const QString& quotedName, bool count) {
    QString statement =
        (count ? QStringLiteral("select count(*) from ") : QStringLiteral("select * from ")) + quotedName;
    if (table != nullptr && !table->dumped.isEmpty()) statement += QStringLiteral(" where ") + table->dumped;
    return statement;
}

SubstringIndexNames substringIndexNames(const SubstringIndex& index) {
    return {.index = index.name,
            .pending = index.name + QStringLiteral("_pending"),
            .state = index.name + QStringLiteral("_state"),
            .triggers = {index.name + QStringLiteral("_insert"), index.name + QStringLiteral("_delete"),
                         index.name + QStringLiteral("_update")},
            .numbers = index.name + QStringLiteral("_numbers"),
            .rows = index.name + QStringLiteral("_rows"),
            .lists = index.name + QStringLiteral("_lists"),
            .noted = index.name + QStringLiteral("_noted"),
            .status = index.name + QStringLiteral("_status"),
            .recent = index.name + QStringLiteral("_recent"),
            .noting = {index.name + QStringLiteral("_noting_insert"), index.name + QStringLiteral("_noting_delete"),
                       index.name + QStringLiteral("_noting_update")}};
}

namespace {

QString joinedColumns(const QStringList& columns, const QString& prefix = {}) {
    QStringList names;
    for (const QString& column : columns) names.append(prefix + column);
    return names.join(QStringLiteral(", "));
}

// Notes a row as changed unless it is noted already: its first note says what the index holds for
// it (nothing, or the values it was added with). No note can conflict, whatever the statement that
// fires the trigger asks of conflicts.
QString note(const QString& pending, const QString& row, const QString& columns, const QString& values) {
    return QStringLiteral(
               "insert into %1 (id, indexed%2) select %3%4 where not exists (select 1 from %1 where id = %5);")
        .arg(pending, columns.isEmpty() ? QString() : QStringLiteral(", ") + columns,
             row + (values.isEmpty() ? QStringLiteral(", 0") : QStringLiteral(", 1")),
             values.isEmpty() ? QString() : QStringLiteral(", ") + values, row);
}

}  // namespace

QString substringIndexColumns(const SubstringIndex& index) { return index.columns.join(u' '); }

QStringList substringIndexStatements(const SchemaTable& table) {
    if (!table.substringIndex) return {};
    const SubstringIndex& index = *table.substringIndex;
    const SubstringIndexNames names = substringIndexNames(index);
    const QString columns = joinedColumns(index.columns);
    const QString added = note(names.pending, QStringLiteral("new.rowid"), {}, {});
    const QString removed =
        note(names.pending, QStringLiteral("old.rowid"), columns, joinedColumns(index.columns, u"old."_s));
    // SQLite's full-text table with the trigram tokenizer (letter case folded), reading its text
    // from the table itself and keeping only which rows hold each piece: no copy of the text and no
    // positions, as the search tests the rows it proposes anyway. Adding rows to it one statement
    // at a time costs a write of the index each (FTS5 writes its pending pieces at every statement
    // of a transaction), so the triggers only note the rows that every writer adds, changes or
    // deletes, and the notes go into the index many at a time. An update that leaves the indexed
    // columns alone (a booking) notes nothing. The state says which columns the index was made for
    // and the last row its first filling has reached (none: it holds every row); a table without
    // rows has nothing to fill. The column names are the schema's own.
    return {QStringLiteral("create virtual table %1 using fts5(%2, content='%3', tokenize='trigram', detail='none')")
                .arg(index.name, columns, table.name),
            QStringLiteral("create table %1 (id integer primary key, indexed integer, %2)").arg(names.pending, columns),
            QStringLiteral("create table %1 (columns text, upto integer)").arg(names.state),
            QStringLiteral("insert into %1 (columns, upto) select '%2', (select min(rowid) - 1 from %3)")
                .arg(names.state, substringIndexColumns(index), table.name),
            QStringLiteral("create trigger %1 after insert on %2 begin %3 end")
                .arg(names.triggers.at(0), table.name, added),
            QStringLiteral("create trigger %1 after delete on %2 begin %3 end")
                .arg(names.triggers.at(1), table.name, removed),
            QStringLiteral("create trigger %1 after update of %2 on %3 begin %4 %5 end")
                .arg(names.triggers.at(2), columns, table.name, removed, added)};
}

bool substringIndexPart(QStringView table) {
    for (const SchemaTable& owner : schemaTables()) {
        if (!owner.substringIndex) continue;
        const SubstringIndexNames names = substringIndexNames(*owner.substringIndex);
        const QStringList parts =
            names.tables() + names.triggers + QStringList{names.numbers} + names.serverTables() + names.noting;
        if (std::any_of(parts.cbegin(), parts.cend(),
                        [&](const QString& part) { return platform::sameText(part, table); }))
            return true;
    }
    return false;
}

}  // namespace ambrel::databaseutils
