#include "data/search/TrigramIndex.h"

#include "data/Gateway.h"
#include "data/Transactions.h"
#include "platform/Application.h"

#include <QHash>
#include <QList>
#include <QRegularExpression>

#include <algorithm>
#include <utility>

namespace ambrel::databaseutils::trigrams {

namespace {

using namespace Qt::StringLiterals;

// Rows that a common piece is held by, as the server estimates them (its estimates run up to twice
// the count): looking them up costs more than the scan's test of them.
constexpr qint64 kCommonEstimate = 50000;
// The most notes a step takes: each is a placeholder of its statements, of which the server takes
// 65,535.
constexpr qint64 kMostNotes = 10000;
// The rarest pieces looked up together: more narrow the rows little further.
constexpr qsizetype kPiecesLookedUp = 3;
// A text column holds at most 65,535 bytes, so no more characters.
constexpr int kMostCharacters = 65536;

struct Names {
    SubstringIndexNames parts;
    QString numbers;  // 1 to kMostCharacters: the places of the pieces in a text
    QStringList tables() const { return parts.tables() << numbers; }
};

Names names(const SubstringIndex& index) {
    const SubstringIndexNames parts = substringIndexNames(index);
    return {.parts = parts, .numbers = parts.numbers};
}

QString placeholders(qsizetype count) { return QStringList(count, u"?"_s).join(u", "_s); }

std::optional<qint64> countedRows(platform::Database& db, const QString& statement, const QVariantList& values = {}) {
    const platform::Result<FirstRow> first = firstRow(datasqlselect(db, statement, values));
    if (!first || !first->found) return std::nullopt;
    return first->value.toLongLong();
}

// The indexed column's value, of a row r, that the number k.n stands for.
QString valueOfColumn(const SubstringIndex& index) {
    QString cases;
    for (qsizetype column = 0; column < index.columns.size(); ++column)
        cases += u" when %1 then r.%2"_s.arg(column + 1).arg(index.columns.at(column));
    return u"case k.n"_s + cases + u" end"_s;
}

// Each indexed column's value of the rows of `source` that `where` keeps (the source aliased r, its
// key column `key`), one row each: the row's key and the value.
QString valuesOf(const SubstringIndex& index, const Names& named, const QString& source, const QString& key,
                 const QString& where) {
    return u"select r.%1 as id, %2 as c from %3 r join %4 k on k.n <= %5 where %6"_s.arg(
        key, valueOfColumn(index), source, named.numbers, QString::number(index.columns.size()), where);
}

// The three-character pieces of those values, with their rows' keys.
QString piecesOf(const Names& named, const QString& values) {
    return u"select substring(v.c, p.n, 3) as gram, v.id as id from (%1) v join %2 p on p.n <= char_length(v.c) - 2"_s
        .arg(values, named.numbers);
}

// The collations whose equality of two texts of three characters is the LIKE's comparison of them
// character by character (no contractions, no ignorable characters). The name goes into the
// statements that make the tables: a name of letters, digits and underscores only.
bool comparesByCharacter(const QString& collation) {
    static const QRegularExpression name(u"^[a-z0-9]+_(general_ci|general_nopad_ci|bin|nopad_bin)$"_s,
                                         QRegularExpression::CaseInsensitiveOption);
    return name.match(collation).hasMatch();
}

// A column type as the catalog writes it, a word with its width ("varchar(50)", "char(8)", "int(11)
// unsigned"): nothing that could change what the statement it goes into does.
bool plainType(const QString& type) {
    static const QRegularExpression plain(u"^[a-z]+( ?\\([0-9]+\\))?( unsigned)?$"_s,
                                          QRegularExpression::CaseInsensitiveOption);
    return plain.match(type).hasMatch();
}

void logWhy(const SchemaTable& table, const QString& why) {
    platform::logFailure(u"Search index of "_s + table.name, why + u"; the searches of the table test every row"_s);
}

void dropAll(platform::Database& db, const Names& named) {
    for (const QString& trigger : named.parts.triggers)
        std::ignore = datasqlexecute(db, u"drop trigger if exists "_s + trigger);
    for (const QString& part : named.tables()) std::ignore = datasqlexecute(db, u"drop table if exists "_s + part);
}

struct Column {
    QString type;
    QString collation;
};

// The table's columns as the server keeps them, by name in lower case.
std::optional<QHash<QString, Column>> liveColumns(platform::Database& db, const QString& table) {
    Rows rows = datasqlselect(db,
                              u"select column_name, column_type, collation_name from information_schema.columns where "
                              "table_schema = database() and table_name = ?"_s,
                              {table});
    if (!rows) return std::nullopt;
    QHash<QString, Column> columns;
    for (; !rows->eof(); rows->moveNext())
        columns.insert(rows->value(1).toString().toLower(), {rows->value(2).toString(), rows->value(3).toString()});
    rows->close();
    return columns;
}

// The statements that note a row: the values it had (`row` is "old" or "new"), or none for a new one.
QString noteStatement(const Names& named, const SubstringIndex& index, const QString& key, const QString& row,
                      bool values) {
    QString columns = u"id, indexed"_s;
    QString given = u"%1.%2, %3"_s.arg(row, key, values ? u"1"_s : u"0"_s);
    if (values) {
        for (const QString& column : index.columns) {
            columns += u", "_s + column;
            given += u", %1.%2"_s.arg(row, column);
        }
    }
    return u"insert ignore into %1 (%2) values (%3)"_s.arg(named.parts.pending, columns, given);
}

QStringList triggerStatements(const SchemaTable& table, const Names& named) {
    const SubstringIndex& index = *table.substringIndex;
    const QString& key = table.primaryKey;
    // A change of letter case or of trailing blanks is a change: the pieces are compared in the
    // columns' collation, but a new piece may come with it.
    QStringList compared = index.columns;
    compared << key;
    QStringList same;
    for (const QString& column : compared) same << u"cast(old.%1 as binary) <=> cast(new.%1 as binary)"_s.arg(column);
    return {u"create trigger %1 after insert on %2 for each row %3"_s.arg(
                named.parts.triggers.at(0), table.name, noteStatement(named, index, key, u"new"_s, false)),
            u"create trigger %1 after delete on %2 for each row %3"_s.arg(
                named.parts.triggers.at(1), table.name, noteStatement(named, index, key, u"old"_s, true)),
            u"create trigger %1 after update on %2 for each row if not (%3) then %4; %5; end if"_s.arg(
                named.parts.triggers.at(2), table.name, same.join(u" and "_s),
                noteStatement(named, index, key, u"old"_s, true), noteStatement(named, index, key, u"new"_s, false))};
}

}  // namespace

platform::Result<std::optional<SubstringIndexState>> state(platform::Database& db, const SubstringIndex& index) {
    using Found = std::optional<SubstringIndexState>;
    const Names named = names(index);
    // The catalog's count of the parts that are there.
    const auto parts = [&](const QString& catalog, const QString& schema, const QString& name,
                           const QStringList& wanted) -> platform::Result<bool> {
        const platform::Result<FirstRow> counted = firstRow(
            datasqlselect(db,
                          u"select count(*) from information_schema.%1 where %2 = database() and %3 in (%4)"_s.arg(
                              catalog, schema, name, placeholders(wanted.size())),
                          QVariantList(wanted.cbegin(), wanted.cend())));
        if (!counted || !counted->found) return counted.status();
        return counted->value.toLongLong() == wanted.size();
    };
    const platform::Result<bool> tables = parts(u"tables"_s, u"table_schema"_s, u"table_name"_s, named.tables());
    if (!tables) return tables.status();
    if (!*tables) return Found();
    // The triggers by the database of their table, which is theirs: the server looks up that
    // database's triggers alone, where by their own database it reads those of every database.
    const platform::Result<bool> triggers =
        parts(u"triggers"_s, u"event_object_schema"_s, u"trigger_name"_s, named.parts.triggers);
    if (!triggers) return triggers.status();
    if (!*triggers) return Found();
    Rows rows = datasqlselect(db, u"select columns, filling, upto from %1 limit 2"_s.arg(named.parts.state));
    if (!rows) return rows.status();
    if (rows->eof()) return Found();
    const QString columns = rows->value(1).toString();
    const bool filling = rows->value(2).toInt() != 0;
    const QVariant upto = rows->value(3);
    rows->moveNext();
    const bool one = rows->eof();
    const QString stopped = rows->failure();
    rows->close();
    if (!stopped.isEmpty()) return platform::Status::failure(stopped);
    if (!one || columns != substringIndexColumns(index)) return Found();
    return Found(SubstringIndexState{.upto = filling ? std::optional<QVariant>(upto) : std::nullopt});
}

namespace {

// The server's lock of the database's index, held by one connection at a time (it goes with the
// connection): the desk that holds it is the one that makes the index.
class MakingLock {
public:
    MakingLock(platform::Database& db, const Names& named) : db_(db), name_(named.parts.index + u' ') {
        const platform::Result<FirstRow> got =
            firstRow(datasqlselect(db_, u"select get_lock(concat(?, md5(database())), 0)"_s, {name_}));
        if (!got || !got->found || got->value.isNull()) {
            refused_ = got ? u"the server gave no answer"_s : got.reason();
            return;
        }
        held_ = got->value.toInt() == 1;
    }
    ~MakingLock() {
        if (held_)
            std::ignore = firstRow(datasqlselect(db_, u"select release_lock(concat(?, md5(database())))"_s, {name_}));
    }
    MakingLock(const MakingLock&) = delete;
    MakingLock& operator=(const MakingLock&) = delete;

    bool held() const { return held_; }
    // The server's words where it refused the lock; empty where another desk holds it.
    const QString& refused() const { return refused_; }

private:
    platform::Database& db_;
    QString name_;
    bool held_ = false;
    QString refused_;
};

// What the index's tables take from the table's columns as the server keeps them: the key's type
// and collation, and the collation of the indexed columns; nothing, with the reason in the log,
// where they cannot be read or the index cannot be kept on them.
struct Shape {
    Column key;
    QString collation;
};
std::optional<Shape> shapeOf(platform::Database& db, const SchemaTable& table) {
    const SubstringIndex& index = *table.substringIndex;
    const std::optional<QHash<QString, Column>> columns = liveColumns(db, table.name);
    if (!columns || !columns->contains(table.primaryKey.toLower())) {
        logWhy(table, u"its columns cannot be read"_s);
        return std::nullopt;
    }
    const Column key = columns->value(table.primaryKey.toLower());
    QString collation;
    for (const QString& name : index.columns) {
        const auto found = columns->constFind(name.toLower());
        // A table of an earlier version may lack a column still: the index waits for it.
        if (found == columns->cend()) return std::nullopt;
        if (collation.isEmpty()) collation = found->collation;
        if (found->collation != collation) {
            logWhy(table, u"its columns compare their texts in different collations"_s);
            return std::nullopt;
        }
    }
    if (!comparesByCharacter(collation) || !comparesByCharacter(key.collation)) {
        logWhy(table, u"its collation %1 compares texts otherwise than character by character"_s.arg(collation));
        return std::nullopt;
    }
    // The key's type goes into the statements that make the tables as the catalog gives it.
    if (!plainType(key.type)) {
        logWhy(table, u"the type of its key, %1, is not one that its tables can take"_s.arg(key.type));
        return std::nullopt;
    }
    return Shape{.key = key, .collation = collation};
}

// The index's tables, its notes' probe and its triggers, in that order; nothing of them stays where
// one cannot be made.
bool madeParts(platform::Database& db, const SchemaTable& table, const Names& named, const Shape& shape) {
    const SubstringIndex& index = *table.substringIndex;
    const Column& key = shape.key;
    const QString& collation = shape.collation;
    QString pendingColumns;
    for (const QString& column : index.columns) pendingColumns += u", %1 text collate %2"_s.arg(column, collation);
    const QString digits =
        u"(select 0 d union all select 1 union all select 2 union all select 3 union all select 4 "
        "union all select 5 union all select 6 union all select 7 union all select 8 union all "
        "select 9 union all select 10 union all select 11 union all select 12 union all select 13 "
        "union all select 14 union all select 15)"_s;
    const QString numbersTable = u"create table %1 (n integer not null primary key)"_s.arg(named.numbers);
    const QString numbers =
        u"select a.d + 16 * b.d + 256 * c.d + 4096 * e.d + 1 as n from %1 a, %1 b, %1 c, %1 e"_s.arg(digits);
    // The numbers in the statement that makes their table: the server loads them at once, as it
    // builds a key from sorted rows, in about two thirds of the time of an insert into the table
    // made, which every new database pays. A server that refuses a table made from a select (one
    // that keeps its binary log consistent by transactions) makes it and then fills it.
    QStringList statements;
    if (!datasqlexecute(db, numbersTable + u' ' + numbers).ok()) {
        std::ignore = datasqlexecute(db, u"drop table if exists "_s + named.numbers);
        statements << numbersTable << u"insert into %1 (n) "_s.arg(named.numbers) + numbers;
    }
    statements << QStringList{
        u"create table %1 (gram varchar(3) collate %2 not null, id %3 collate %4 not null, primary key (gram, id))"_s
            .arg(named.parts.index, collation, key.type, key.collation),
        u"create table %1 (id %2 collate %3 not null primary key, indexed integer%4)"_s.arg(
            named.parts.pending, key.type, key.collation, pendingColumns),
        u"create table %1 (columns text, filling integer, upto %2 collate %3)"_s.arg(named.parts.state, key.type,
                                                                                     key.collation)};
    for (const QString& statement : statements) {
        if (const platform::Status made = datasqlexecute(db, statement); !made) {
            logWhy(table, u"its tables cannot be made ("_s + made.reason() + u")"_s);
            dropAll(db, named);
            return false;
        }
    }
    // The steps pass over the notes that a writer holds: a server without that form keeps no index.
    {
        datastore::Transactions probe;
        const bool passes =
            probe.begin(u"index"_s, db).ok() &&
            probe.select(u"index"_s, u"select id from %1 limit 1 for update skip locked"_s.arg(named.parts.pending));
        probe.rollback();
        if (!passes) {
            logWhy(table,
                   u"the server cannot pass over rows that another connection holds ("_s + probe.cause() + u")"_s);
            dropAll(db, named);
            return false;
        }
    }
    for (const QString& trigger : triggerStatements(table, named)) {
        if (const platform::Status made = datasqlexecute(db, trigger); !made) {
            logWhy(table, u"its triggers cannot be made ("_s + made.reason() + u")"_s);
            dropAll(db, named);
            return false;
        }
    }
    return true;
}

}  // namespace

bool make(platform::Database& db, const SchemaTable& table, platform::Status& notes, Making making) {
    const SubstringIndex& index = *table.substringIndex;
    const Names named = names(index);
    // Another desk that starts at the same moment makes it, or has made it: nothing of its work is
    // undone.
    const MakingLock lock(db, named);
    if (!lock.held()) {
        if (!lock.refused().isEmpty())
            logWhy(table, u"its making cannot be kept to one desk at a time ("_s + lock.refused() + u")"_s);
        return false;
    }
    if (making == Making::WhereMissing) {
        const platform::Result<std::optional<SubstringIndexState>> now = state(db, index);
        if (!now || *now) return false;
    }
    dropAll(db, named);
    const std::optional<Shape> shape = shapeOf(db, table);
    if (!shape || !madeParts(db, table, named, *shape)) return false;
    // Last: an index without its state is made again at the next start. A table without rows has
    // nothing to fill; rows written since the triggers came are noted.
    const platform::Status stated =
        datasqlexecute(db,
                       u"insert into %1 (columns, filling, upto) select ?, exists (select 1 from %2), null"_s.arg(
                           named.parts.state, table.name),
                       {substringIndexColumns(index)});
    notes.note(stated);
    return stated.ok();
}

namespace {

const QString kStepTransaction = u"index"_s;

SubstringIndexStep failedStep(const datastore::Transactions& work) {
    return work.lostToAnotherConnection() ? SubstringIndexStep::Busy : SubstringIndexStep::Failed;
}

SubstringIndexStep committed(datastore::Transactions& work, SubstringIndexStep then) {
    return work.commit() == datastore::Transactions::Committed::All ? then : failedStep(work);
}

// The first filling: the next rows of the table in its key's order. Another desk stepping meanwhile
// holds the state: this one gives way.
SubstringIndexStep fillingStep(datastore::Transactions& work, const SchemaTable& table, const Names& named,
                               qint64 rows) {
    const SubstringIndex& index = *table.substringIndex;
    const QString& key = table.primaryKey;
    const QString& here = kStepTransaction;
    Rows held = work.select(here, u"select filling, upto from %1 for update nowait"_s.arg(named.parts.state));
    if (!held || held->eof()) return failedStep(work);
    const bool filling = held->value(1).toInt() != 0;
    const QVariant upto = held->value(2);
    held->close();
    if (!filling) return committed(work, SubstringIndexStep::More);
    const QString after = upto.isNull() ? u"1 = 1"_s : u"%1 > ?"_s.arg(key);
    const QVariantList from = upto.isNull() ? QVariantList() : QVariantList{upto};
    Rows next =
        work.select(here, u"select %1 from %2 where %3 order by %1 limit 1 offset ?"_s.arg(key, table.name, after),
                    from + QVariantList{std::max<qint64>(rows, 1) - 1});
    if (!next) return failedStep(work);
    QVariant last = next->eof() ? QVariant() : next->value(1);
    next->close();
    if (last.isNull()) {
        Rows end = work.select(here, u"select max(%1) from %2 where %3"_s.arg(key, table.name, after), from);
        if (!end) return failedStep(work);
        last = end->eof() ? QVariant() : end->value(1);
        end->close();
    }
    if (!last.isNull()) {
        const QString reached = (upto.isNull() ? QString() : u"r.%1 > ? and "_s.arg(key)) + u"r.%1 <= ?"_s.arg(key);
        work.execute(here,
                     u"insert ignore into %1 (gram, id) %2"_s.arg(
                         named.parts.index, piecesOf(named, valuesOf(index, named, table.name, key, reached))),
                     from + QVariantList{last});
    }
    work.execute(here,
                 u"update %1 set upto = ?, filling = exists (select 1 from %2 where %3 > ?)"_s.arg(named.parts.state,
                                                                                                   table.name, key),
                 {last, last});
    return committed(work, SubstringIndexStep::More);
}

// The noted rows that no writer holds now: what the index holds of their old values goes, and what
// the rows hold now (where they are still there) goes in.
SubstringIndexStep notesStep(datastore::Transactions& work, platform::Database& db, const SchemaTable& table,
                             const Names& named, qint64 rows) {
    const SubstringIndex& index = *table.substringIndex;
    const QString& here = kStepTransaction;
    Rows noted =
        work.select(here, u"select id from %1 order by id limit ? for update skip locked"_s.arg(named.parts.pending),
                    {std::min(rows, kMostNotes)});
    if (!noted) return failedStep(work);
    QVariantList ids;
    for (; !noted->eof(); noted->moveNext()) ids << noted->value(1);
    noted->close();
    if (ids.isEmpty()) return committed(work, SubstringIndexStep::Done);
    const QString among = u"in (%1)"_s.arg(placeholders(ids.size()));
    // Joined straight, so that no table of the pieces is made on the way.
    const QString value = valueOfColumn(index);
    work.execute(
        here,
        u"delete g from %1 r join %2 k on k.n <= %3 join %2 p on p.n <= char_length(%4) - 2 join %5 g on "
        "g.gram = substring(%4, p.n, 3) and g.id = r.id where r.indexed = 1 and r.id "_s.arg(
            named.parts.pending, named.numbers, QString::number(index.columns.size()), value, named.parts.index) +
            among,
        ids);
    work.execute(here,
                 u"insert ignore into %1 (gram, id) %2"_s.arg(
                     named.parts.index, piecesOf(named, valuesOf(index, named, table.name, table.primaryKey,
                                                                 u"r.%1 "_s.arg(table.primaryKey) + among))),
                 ids);
    work.execute(here, u"delete from %1 where id "_s.arg(named.parts.pending) + among, ids);
    if (const SubstringIndexStep done = committed(work, SubstringIndexStep::More); done != SubstringIndexStep::More)
        return done;
    return countedRows(db, u"select count(*) from (select id from %1 limit 1) as left_over"_s.arg(named.parts.pending))
                       .value_or(0) > 0
               ? SubstringIndexStep::More
               : SubstringIndexStep::Done;
}

}  // namespace

SubstringIndexStep step(platform::Database& db, const SchemaTable& table, const SubstringIndexState& state,
                        qint64 rows) {
    // The step reads the table's rows as they were last committed, holding none of them: a writer
    // holds its row while its trigger waits for the row's note, which the step holds, so a step
    // that waited for the row (as InnoDB's insert ... select does at its default isolation, with
    // a shared lock on every row it reads) would meet it in a deadlock, which ends one of them.
    // The notes the step takes keep what it reads in step with the writers: a writer whose
    // change the step missed notes it anew once the step commits.
    if (!datasqlexecute(db, u"set transaction isolation level read committed"_s)) return SubstringIndexStep::Failed;
    datastore::Transactions work;
    if (!work.begin(kStepTransaction, db)) return failedStep(work);
    const Names named = names(*table.substringIndex);
    return state.upto ? fillingStep(work, table, named, rows) : notesStep(work, db, table, named, rows);
}

std::optional<SubstringNarrowing> narrowing(platform::Database& db, const SchemaTable& table,
                                            const SubstringIndexState& state, const QStringList& pieces) {
    const Names named = names(*table.substringIndex);
    const QString& key = table.primaryKey;
    // The pieces that few rows hold, the rarest first; a piece that most rows hold narrows nothing.
    // The server's estimate of a piece's rows (a look into its index, where a count would read every
    // row of a common piece) chooses them: any of the pieces find every row the search finds.
    QList<std::pair<qint64, QString>> rare;
    for (const QString& piece : pieces) {
        Rows plan = datasqlselect(db, u"explain select id from %1 where gram = ?"_s.arg(named.parts.index), {piece});
        if (!plan || plan->eof()) return std::nullopt;
        const qint64 rows = plan->value(plan->position(u"rows")).toLongLong();
        plan->close();
        if (rows < kCommonEstimate) rare.append({rows, piece});
    }
    if (rare.isEmpty()) return std::nullopt;
    std::stable_sort(rare.begin(), rare.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    if (rare.size() > kPiecesLookedUp) rare.resize(kPiecesLookedUp);
    QString holding = u"select g0.id from %1 g0"_s.arg(named.parts.index);
    QVariantList values;
    for (qsizetype n = 1; n < rare.size(); ++n) {
        holding += u" join %1 g%2 on g%2.id = g0.id and g%2.gram = ?"_s.arg(named.parts.index).arg(n);
        values << rare.at(n).second;
    }
    holding += u" where g0.gram = ?"_s;
    values << rare.first().second;
    QString candidates = holding + u" union select id from "_s + named.parts.pending;
    if (state.upto) {
        candidates += u" union select %1 from %2"_s.arg(key, table.name);
        if (!state.upto->isNull()) {
            candidates += u" where %1 > ?"_s.arg(key);
            values << *state.upto;
        }
    }
    // The candidates as a table of their own, which the server reads first and then looks each row up
    // by its key.
    return SubstringNarrowing{
        .condition = u"%1 in (select id from (%2) as candidates)"_s.arg(key, candidates),
        .values = values,
        .order = u" order by "_s + key,
    };
}

}  // namespace ambrel::databaseutils::trigrams
