#include "data/search/TrigramIndex.h"

#include "data/Gateway.h"
#include "data/Transactions.h"
#include "data/search/TrigramLists.h"
#include "platform/Application.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QList>
#include <QMap>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <map>
#include <utility>

namespace ambrel::databaseutils::trigrams {

namespace {

using namespace Qt::StringLiterals;

// The most values a statement binds: the server takes 65,535 placeholders.
constexpr qsizetype kMostValues = 10000;
// The most notes a step takes.
constexpr qint64 kMostNotes = 10000;
// The rows that the last steps brought in are kept for a search read again later (paging through
// its rows), as ranges of keys: each row of a step of few, the whole range of a step of more than
// kRecentOfAStep (an import's notes, taken in key order). Past kRecentRows the oldest become one
// range.
constexpr qint64 kRecentRows = 20000;
constexpr qsizetype kRecentOfAStep = 1000;
// The rarest pieces whose lists a search reads: more narrow the rows little further.
constexpr qsizetype kPiecesLookedUp = 6;
// Rows proposed beyond which the scan of every row is as quick as looking each one up.
constexpr qsizetype kMostCandidates = 100000;
// Where the rows proposed, squared, pass this many times the rows indexed, a list's first rows are
// sooner found by testing the table's rows in order (SubstringNarrowing::firstRowsByScan).
constexpr qint64 kScanPerProposed = 20;
// The checksums of pieces kept between steps and searches, at most.
constexpr qsizetype kMostKeptChecksums = 500000;

QString placeholders(qsizetype count) { return QStringList(count, u"?"_s).join(u", "_s); }

// The collations whose equality of two texts of three characters is the LIKE's comparison of them
// character by character (no contractions, no ignorable characters). The name goes into the
// statements that make the tables: a name of letters, digits and underscores only.
bool comparesByCharacter(const QString& collation) {
    static const QRegularExpression name(u"^[a-z0-9]+_(general_ci|general_nopad_ci|bin|nopad_bin)$"_s,
                                         QRegularExpression::CaseInsensitiveOption);
    return name.match(collation).hasMatch();
}

bool plainName(const QString& name) {
    static const QRegularExpression plain(u"^[a-z0-9_]+$"_s, QRegularExpression::CaseInsensitiveOption);
    return plain.match(name).hasMatch();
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

// Every row of a select, each its values in order; a failure where the statement or its reading was
// refused.
platform::Result<QList<QVariantList>> allRows(Rows rows) {
    if (!rows) return rows.status();
    QList<QVariantList> read;
    platform::RecordSet& set = *rows;
    const int columns = set.eof() ? 0 : set.fieldCount();
    for (; !set.eof(); set.moveNext()) {
        QVariantList row;
        row.reserve(columns);
        for (int column = 1; column <= columns; ++column) row.append(set.value(column));
        read.append(std::move(row));
    }
    const QString stopped = set.failure();
    set.close();
    if (!stopped.isEmpty()) return platform::Status::failure(stopped);
    return read;
}

// Runs the statements, which make or drop the table's triggers, while this connection alone holds the
// table, and then changes the table's definition in name only (its comment, empty as the set-up
// makes it): a writer's
// statement that the server prepared with the triggers as they were is then prepared again, where
// it would otherwise meet a trigger whose tables it had not opened and be refused ("table doesn't
// exist"). The writers wait meanwhile, for the few statements. A log-on without the right to hold
// tables runs them all the same.
bool withTheTableHeld(platform::Database& db, const QString& table, const QStringList& statements,
                      QString* refused = nullptr) {
    const bool held = datasqlexecute(db, u"lock tables %1 write"_s.arg(table)).ok();
    bool done = true;
    for (const QString& statement : statements + QStringList{u"alter table %1 comment = ''"_s.arg(table)}) {
        if (const platform::Status ran = datasqlexecute(db, statement); !ran) {
            if (refused != nullptr) *refused = ran.reason();
            done = false;
            break;
        }
    }
    if (held) std::ignore = datasqlexecute(db, u"unlock tables"_s);
    return done;
}

QStringList dropped(const QStringList& triggers) {
    QStringList statements;
    for (const QString& trigger : triggers) statements << u"drop trigger if exists "_s + trigger;
    return statements;
}

void dropAll(platform::Database& db, const SchemaTable& table, const SubstringIndexNames& names) {
    std::ignore = withTheTableHeld(db, table.name, dropped(names.noting));
    for (const QString& part : names.serverTables())
        std::ignore = datasqlexecute(db, u"drop table if exists "_s + part);
}

struct Column {
    QString type;
    QString collation;
    QString characterSet;
};

// The table's columns as the server keeps them, by name in lower case.
std::optional<QHash<QString, Column>> liveColumns(platform::Database& db, const QString& table) {
    const platform::Result<QList<QVariantList>> rows =
        allRows(datasqlselect(db,
                              u"select column_name, column_type, collation_name, character_set_name from "
                              "information_schema.columns where table_schema = database() and table_name = ?"_s,
                              {table}));
    if (!rows) return std::nullopt;
    QHash<QString, Column> columns;
    for (const QVariantList& row : *rows)
        columns.insert(row.value(0).toString().toLower(),
                       {row.value(1).toString(), row.value(2).toString(), row.value(3).toString()});
    return columns;
}

// The statement that notes a row (`row` is "old" or "new"), with the values it had, or none for a
// new one. A row noted already keeps its first note, which says what the index holds of it; its count
// of changes tells a step that brings a long row in over several that it changed meanwhile.
QString noteStatement(const SubstringIndexNames& names, const SubstringIndex& index, const QString& key,
                      const QString& row, bool values) {
    QString columns = u"id, indexed"_s;
    QString given = u"%1.%2, %3"_s.arg(row, key, values ? u"1"_s : u"0"_s);
    if (values) {
        for (const QString& column : index.columns) {
            columns += u", "_s + column;
            given += u", %1.%2"_s.arg(row, column);
        }
    }
    return u"insert into %1 (%2) values (%3) on duplicate key update changes = changes + 1"_s.arg(names.noted, columns,
                                                                                                  given);
}

QStringList triggerStatements(const SchemaTable& table, const SubstringIndexNames& names) {
    const SubstringIndex& index = *table.substringIndex;
    const QString& key = table.primaryKey;
    // A change of letter case or of trailing blanks is a change: the pieces are compared in the
    // columns' collation, but a new piece may come with it.
    QStringList compared = index.columns;
    compared << key;
    QStringList same;
    for (const QString& column : compared) same << u"cast(old.%1 as binary) <=> cast(new.%1 as binary)"_s.arg(column);
    return {u"create trigger %1 after insert on %2 for each row %3"_s.arg(
                names.noting.at(0), table.name, noteStatement(names, index, key, u"new"_s, false)),
            u"create trigger %1 after delete on %2 for each row %3"_s.arg(
                names.noting.at(1), table.name, noteStatement(names, index, key, u"old"_s, true)),
            u"create trigger %1 after update on %2 for each row if not (%3) then %4; %5; end if"_s.arg(
                names.noting.at(2), table.name, same.join(u" and "_s), noteStatement(names, index, key, u"old"_s, true),
                noteStatement(names, index, key, u"new"_s, false))};
}

// The catalog's count of the named parts that are there.
platform::Result<qint64> partsThere(platform::Database& db, const QString& catalog, const QString& schema,
                                    const QString& name, const QStringList& wanted) {
    const platform::Result<FirstRow> counted =
        firstRow(datasqlselect(db,
                               u"select count(*) from information_schema.%1 where %2 = database() and %3 in (%4)"_s.arg(
                                   catalog, schema, name, placeholders(wanted.size())),
                               QVariantList(wanted.cbegin(), wanted.cend())));
    if (!counted) return counted.status();
    return counted->found ? counted->value.toLongLong() : 0;
}

// The tables by their database; the triggers by the database of their table, which is theirs: the
// server looks up that database's triggers alone, where by their own database it reads those of
// every database.
platform::Result<qint64> tablesThere(platform::Database& db, const QStringList& wanted) {
    return partsThere(db, u"tables"_s, u"table_schema"_s, u"table_name"_s, wanted);
}
platform::Result<qint64> triggersThere(platform::Database& db, const QStringList& wanted) {
    return partsThere(db, u"triggers"_s, u"event_object_schema"_s, u"trigger_name"_s, wanted);
}

}  // namespace

platform::Result<std::optional<SubstringIndexState>> state(platform::Database& db, const SubstringIndex& index) {
    using Found = std::optional<SubstringIndexState>;
    const SubstringIndexNames names = substringIndexNames(index);
    const platform::Result<qint64> tables = tablesThere(db, names.serverTables());
    if (!tables) return tables.status();
    if (*tables != names.serverTables().size()) return Found();
    const platform::Result<qint64> triggers = triggersThere(db, names.noting);
    if (!triggers) return triggers.status();
    if (*triggers != names.noting.size()) return Found();
    const platform::Result<QList<QVariantList>> rows = allRows(datasqlselect(
        db, u"select columns, filling, upto, collation, charset, steps from %1 limit 2"_s.arg(names.status)));
    if (!rows) return rows.status();
    if (rows->size() != 1) return Found();
    const QVariantList& row = rows->first();
    if (row.value(0).toString() != substringIndexColumns(index)) return Found();
    SubstringIndexState found{.upto = row.value(1).toInt() != 0 ? std::optional<QVariant>(row.value(2)) : std::nullopt,
                              .collation = row.value(3).toString(),
                              .characterSet = row.value(4).toString(),
                              .steps = row.value(5).toLongLong()};
    // Both go into the statements that compare pieces.
    if (!comparesByCharacter(found.collation) || !plainName(found.characterSet)) return Found();
    return Found(std::move(found));
}

namespace {

// The server's lock of the database's index, held by one connection at a time (it goes with the
// connection): the desk that holds it is the one that makes the index. An earlier version takes the
// same lock to make its own, so it never makes that while this one takes it away.
class MakingLock {
public:
    MakingLock(platform::Database& db, const SubstringIndexNames& names) : db_(db), name_(names.index + u' ') {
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
    Column indexed;
};
std::optional<Shape> shapeOf(platform::Database& db, const SchemaTable& table) {
    const SubstringIndex& index = *table.substringIndex;
    const std::optional<QHash<QString, Column>> columns = liveColumns(db, table.name);
    if (!columns || !columns->contains(table.primaryKey.toLower())) {
        logWhy(table, u"its columns cannot be read"_s);
        return std::nullopt;
    }
    const Column key = columns->value(table.primaryKey.toLower());
    std::optional<Column> indexed;
    for (const QString& name : index.columns) {
        const auto found = columns->constFind(name.toLower());
        // A table of an earlier version may lack a column still: the index waits for it.
        if (found == columns->cend()) return std::nullopt;
        if (!indexed) indexed = *found;
        if (found->collation != indexed->collation) {
            logWhy(table, u"its columns compare their texts in different collations"_s);
            return std::nullopt;
        }
    }
    if (!indexed || !comparesByCharacter(indexed->collation) || !comparesByCharacter(key.collation) ||
        !plainName(indexed->characterSet)) {
        logWhy(table, u"its collation %1 compares texts otherwise than character by character"_s.arg(
                          indexed ? indexed->collation : QString()));
        return std::nullopt;
    }
    // The key's type goes into the statements that make the tables as the catalog gives it.
    if (!plainType(key.type)) {
        logWhy(table, u"the type of its key, %1, is not one that its tables can take"_s.arg(key.type));
        return std::nullopt;
    }
    return Shape{.key = key, .indexed = *indexed};
}

// The checksum of each piece's weights in the collation the index compares them in: pieces that
// the collation holds equal have one, so that the lists of a piece are those of every piece the
// search's LIKE takes for it. Worked out by the server, a statement for many pieces, and kept.
class Checksums {
public:
    // Those of the pieces, in their order; nothing where the server refused.
    std::optional<QList<quint32>> of(platform::Database& db, const SubstringIndexState& state,
                                     const QList<QString>& pieces) {
        const QString kind = state.collation + u' ' + state.characterSet;
        if (kind != kind_ || kept_.size() > kMostKeptChecksums) {
            kept_.clear();
            kind_ = kind;
        }
        QList<QString> missing;
        QSet<QString> asked;
        for (const QString& piece : pieces) {
            if (!kept_.contains(piece) && !asked.contains(piece)) {
                asked.insert(piece);
                missing.append(piece);
            }
        }
        for (qsizetype from = 0; from < missing.size(); from += kMostValues) {
            QJsonArray given;
            const qsizetype to = std::min(missing.size(), from + kMostValues);
            for (qsizetype at = from; at < to; ++at) given.append(missing.at(at));
            const platform::Result<QList<QVariantList>> rows = allRows(datasqlselect(
                db,
                u"select j.k, crc32(weight_string(convert(j.g using %1) collate %2)) from json_table(?, '$[*]' "
                "columns (k for ordinality, g varchar(3) character set utf8mb4 path '$')) as j"_s.arg(
                    state.characterSet, state.collation),
                {QString::fromUtf8(QJsonDocument(given).toJson(QJsonDocument::Compact))}));
            if (!rows || rows->size() != to - from) return std::nullopt;
            for (const QVariantList& row : *rows) {
                const qsizetype at = from + row.value(0).toLongLong() - 1;
                if (at < from || at >= to) return std::nullopt;
                kept_.insert(missing.at(at), quint32(row.value(1).toULongLong()));
            }
        }
        QList<quint32> sums;
        sums.reserve(pieces.size());
        for (const QString& piece : pieces) sums.append(kept_.value(piece));
        return sums;
    }

private:
    QString kind_;
    QHash<QString, quint32> kept_;
};

Checksums& checksums() {
    static Checksums kept;
    return kept;
}

// The tables of the index, the probes of what its steps and searches need, and its triggers, in
// that order; nothing of them stays where one cannot be made.
bool madeParts(platform::Database& db, const SchemaTable& table, const SubstringIndexNames& names, const Shape& shape) {
    const SubstringIndex& index = *table.substringIndex;
    const Column& key = shape.key;
    QString notedColumns;
    for (const QString& column : index.columns)
        notedColumns += u", %1 text collate %2"_s.arg(column, shape.indexed.collation);
    // The rows' numbers are never given again (the server keeps its count of them across restarts),
    // so that a list never names another row than the one it was written for.
    const QStringList statements{
        u"create table %1 (n integer unsigned not null auto_increment primary key, id %2 collate %3 not null, "
        "unique key (id))"_s.arg(names.rows, key.type, key.collation),
        u"create table %1 (step bigint not null, low %2 collate %3 not null, high %2 collate %3 not null, primary "
        "key (step, low))"_s.arg(names.recent, key.type, key.collation),
        u"create table %1 (gram integer unsigned not null, block integer unsigned not null, list varbinary(512) not "
        "null, primary key (gram, block))"_s.arg(names.lists),
        u"create table %1 (id %2 collate %3 not null primary key, indexed integer not null, changes integer not null "
        "default 0, seen integer not null default 0, done integer not null default 0%4)"_s.arg(
            names.noted, key.type, key.collation, notedColumns),
        u"create table %1 (columns text, filling integer, upto %2 collate %3, collation varchar(64), charset "
        "varchar(64), steps bigint not null default 0)"_s.arg(names.status, key.type, key.collation)};
    for (const QString& statement : statements) {
        if (const platform::Status made = datasqlexecute(db, statement); !made) {
            logWhy(table, u"its tables cannot be made ("_s + made.reason() + u")"_s);
            dropAll(db, table, names);
            return false;
        }
    }
    // The steps pass over the notes that a writer holds, and both they and the searches have the
    // server work out the pieces' checksums from a JSON table: a server without either keeps no
    // index.
    {
        datastore::Transactions probe;
        const bool passes =
            probe.begin(u"index"_s, db).ok() &&
            probe.select(u"index"_s, u"select id from %1 limit 1 for update skip locked"_s.arg(names.noted));
        probe.rollback();
        if (!passes) {
            logWhy(table,
                   u"the server cannot pass over rows that another connection holds ("_s + probe.cause() + u")"_s);
            dropAll(db, table, names);
            return false;
        }
        const SubstringIndexState compared{.collation = shape.indexed.collation,
                                           .characterSet = shape.indexed.characterSet};
        if (!checksums().of(db, compared, {u"abc"_s})) {
            logWhy(table, u"the server cannot work out the checksums of pieces ("_s + db.errorMessage() + u")"_s);
            dropAll(db, table, names);
            return false;
        }
    }
    if (QString refused; !withTheTableHeld(db, table.name, triggerStatements(table, names), &refused)) {
        logWhy(table, u"its triggers cannot be made ("_s + refused + u")"_s);
        dropAll(db, table, names);
        return false;
    }
    return true;
}

}  // namespace

bool make(platform::Database& db, const SchemaTable& table, platform::Status& notes, Making making) {
    const SubstringIndex& index = *table.substringIndex;
    const SubstringIndexNames names = substringIndexNames(index);
    // Another desk that starts at the same moment makes it, or has made it: nothing of its work is
    // undone.
    const MakingLock lock(db, names);
    if (!lock.held()) {
        if (!lock.refused().isEmpty())
            logWhy(table, u"its making cannot be kept to one desk at a time ("_s + lock.refused() + u")"_s);
        return false;
    }
    if (making == Making::WhereMissing) {
        const platform::Result<std::optional<SubstringIndexState>> now = state(db, index);
        if (!now || *now) return false;
    }
    dropAll(db, table, names);
    const std::optional<Shape> shape = shapeOf(db, table);
    if (!shape || !madeParts(db, table, names, *shape)) return false;
    // Last: an index without its state is made again at the next start. A table without rows has
    // nothing to fill; rows written since the triggers came are noted.
    const platform::Status stated = datasqlexecute(
        db,
        u"insert into %1 (columns, filling, upto, collation, charset, steps) select ?, exists (select 1 from %2), "
        "null, ?, ?, 0"_s.arg(names.status, table.name),
        {substringIndexColumns(index), shape->indexed.collation, shape->indexed.characterSet});
    notes.note(stated);
    return stated.ok();
}

void takeAwayEarlierIndex(platform::Database& db, const SchemaTable& table) {
    const SubstringIndexNames names = substringIndexNames(*table.substringIndex);
    const platform::Result<qint64> tables = tablesThere(db, names.earlierServerTables());
    const platform::Result<qint64> triggers = triggersThere(db, names.triggers);
    if (!tables || !triggers || *tables + *triggers == 0) return;
    const MakingLock lock(db, names);
    if (!lock.held()) return;
    // A writer of the table that meets a trigger of the earlier index writes to its notes: the
    // triggers go first, and a table goes only once nothing writes to it.
    if (!withTheTableHeld(db, table.name, dropped(names.triggers))) return;
    for (const QString& part : names.earlierServerTables()) {
        if (!datasqlexecute(db, u"drop table if exists "_s + part)) return;
    }
    platform::logNote(u"Search index of "_s + table.name,
                      u"what an earlier version kept of it is taken away; this version's is made in its place"_s);
}

namespace {

const QString kStepTransaction = u"index"_s;

SubstringIndexStep failedStep(const datastore::Transactions& work) {
    return work.lostToAnotherConnection() ? SubstringIndexStep::Busy : SubstringIndexStep::Failed;
}

SubstringIndexStep committed(datastore::Transactions& work, SubstringIndexStep then) {
    return work.commit() == datastore::Transactions::Committed::All ? then : failedStep(work);
}

// The changes a step makes to the lists: for each block and checksum, the rows that hold the piece
// now and those that no longer do.
class ListChanges {
public:
    void add(quint32 block, quint32 sum, quint32 row) { changes_[{block, sum}].added.append(row); }
    void remove(quint32 block, quint32 sum, quint32 row) { changes_[{block, sum}].removed.append(row); }
    qsizetype size() const { return qsizetype(changes_.size()); }
    bool holds(quint32 block, quint32 sum) const { return changes_.count({block, sum}) != 0; }

    // Reads the lists it changes, holding them, and writes them back; false where a statement was
    // refused.
    bool write(datastore::Transactions& work, const SubstringIndexNames& names) const {
        const QString& here = kStepTransaction;
        std::map<quint32, QList<quint32>> byBlock;
        for (const auto& [at, change] : changes_) byBlock[at.first].append(at.second);
        QVariantList written;
        QList<QVariantList> emptied;
        for (const auto& [block, sums] : byBlock) {
            std::map<quint32, BlockRows> lists;
            for (qsizetype from = 0; from < sums.size(); from += kMostValues) {
                QVariantList values{block};
                for (qsizetype at = from; at < std::min(sums.size(), from + kMostValues); ++at) values << sums.at(at);
                const platform::Result<QList<QVariantList>> rows = allRows(work.select(
                    here,
                    u"select gram, list from %1 where block = ? and gram in (%2) order by gram for update"_s.arg(
                        names.lists, placeholders(values.size() - 1)),
                    values));
                if (!rows) return false;
                for (const QVariantList& row : *rows)
                    lists[quint32(row.value(0).toULongLong())] = BlockRows::read(row.value(1).toByteArray());
            }
            QVariantList empty{block};
            for (const quint32 sum : sums) {
                const Change& change = changes_.at({block, sum});
                BlockRows& list = lists[sum];
                for (const quint32 row : change.removed) list.remove(row);
                for (const quint32 row : change.added) list.add(row);
                if (list.empty()) {
                    empty << sum;
                } else {
                    written << sum << block << list.stored();
                }
            }
            if (empty.size() > 1) emptied.append(empty);
        }
        for (qsizetype from = 0; from < written.size(); from += 3 * (kMostValues / 3)) {
            const QVariantList values = written.mid(from, 3 * (kMostValues / 3));
            const QString rows = QStringList(values.size() / 3, u"(?, ?, ?)"_s).join(u", "_s);
            if (!work.execute(here,
                              u"insert into %1 (gram, block, list) values %2 on duplicate key update list = "
                              "values(list)"_s.arg(names.lists, rows),
                              values))
                return false;
        }
        for (const QVariantList& empty : emptied) {
            if (!work.execute(here,
                              u"delete from %1 where block = ? and gram in (%2)"_s.arg(names.lists,
                                                                                       placeholders(empty.size() - 1)),
                              empty))
                return false;
        }
        return true;
    }

private:
    struct Change {
        QList<quint32> added;
        QList<quint32> removed;
    };
    std::map<std::pair<quint32, quint32>, Change> changes_;
};

// The distinct pieces of the indexed columns' values (the values' own pieces: none spans two).
QList<QString> piecesOfValues(const QVariantList& values) {
    QList<QString> pieces;
    QSet<QString> seen;
    for (const QVariant& value : values) {
        if (value.isNull()) continue;
        for (QString& piece : distinctPieces(value.toString())) {
            if (seen.contains(piece)) continue;
            seen.insert(piece);
            pieces.append(std::move(piece));
        }
    }
    return pieces;
}

QList<quint32> sortedDistinct(QList<quint32> sums) {
    std::sort(sums.begin(), sums.end());
    sums.erase(std::unique(sums.begin(), sums.end()), sums.end());
    return sums;
}

QString columnsOf(const SubstringIndex& index, const QString& alias) {
    QStringList columns;
    for (const QString& column : index.columns) columns << alias + u'.' + column;
    return columns.join(u", "_s);
}

// The lists a step given so many rows reads and writes: as many as the rows, which the upkeep sizes
// by the time its steps take, from a few hundred on.
qsizetype listsOf(qint64 rows) { return qsizetype(std::clamp<qint64>(rows, 200, kListsOfAStep)); }

// The first filling: the next rows of the table in its key's order, as many as the step's lists
// allow (a row with more pieces than a step takes is noted, and goes in with the notes).
SubstringIndexStep fillingStep(datastore::Transactions& work, platform::Database& db, const SchemaTable& table,
                               const SubstringIndexNames& names, const SubstringIndexState& state, const QVariant& upto,
                               qint64 rows) {
    const qsizetype budget = listsOf(rows);
    const SubstringIndex& index = *table.substringIndex;
    const QString& key = table.primaryKey;
    const QString& here = kStepTransaction;
    const QVariantList from = upto.isNull() ? QVariantList() : QVariantList{upto};
    const auto range = [&](const QString& alias) {
        return (upto.isNull() ? QString() : u"%1%2 > ? and "_s.arg(alias, key)) + u"%1%2 <= ?"_s.arg(alias, key);
    };
    const platform::Result<QList<QVariantList>> read = allRows(work.select(
        here,
        u"select r.%1, %2 from %3 r%4 order by r.%1 limit ?"_s.arg(
            key, columnsOf(index, u"r"_s), table.name, upto.isNull() ? QString() : u" where r.%1 > ?"_s.arg(key)),
        from + QVariantList{std::clamp<qint64>(rows, 1, kMostNotes)}));
    if (!read) return failedStep(work);
    QList<QList<QString>> pieces;
    QList<QString> all;
    for (const QVariantList& row : *read) {
        pieces.append(piecesOfValues(row.mid(1)));
        if (pieces.last().size() <= budget) all += pieces.last();
    }
    const std::optional<QList<quint32>> sums = checksums().of(db, state, all);
    if (!sums) return SubstringIndexStep::Failed;
    // The rows taken: those whose lists, together, a step writes (its new rows' numbers are mostly
    // of one block).
    QSet<quint32> listed;
    QStringList tooLong;
    qsizetype taken = 0;
    qsizetype at = 0;
    QList<QList<quint32>> sumsOf;
    for (; taken < read->size(); ++taken) {
        const QList<QString>& those = pieces.at(taken);
        if (those.size() > budget) {
            tooLong << read->at(taken).value(0).toString();
            sumsOf.append(QList<quint32>());
            continue;
        }
        const QList<quint32> own = sums->mid(at, those.size());
        qsizetype added = 0;
        for (const quint32 sum : own) added += listed.contains(sum) ? 0 : 1;
        if (taken > 0 && listed.size() + added > budget) break;
        for (const quint32 sum : own) listed.insert(sum);
        sumsOf.append(own);
        at += those.size();
    }
    const qint64 step = state.steps + 1;
    const QVariant last = taken > 0 ? read->at(taken - 1).value(0) : upto;
    if (taken > 0) {
        work.execute(here,
                     u"insert ignore into %1 (id) select %2 from %3 where %4 order by %2"_s.arg(
                         names.rows, key, table.name, range(QString())),
                     from + QVariantList{last});
        const platform::Result<QList<QVariantList>> numbered =
            allRows(work.select(here,
                                u"select i.%1, n.n from %2 i join %3 n on n.id = i.%1 where %4"_s.arg(
                                    key, table.name, names.rows, range(u"i."_s)),
                                from + QVariantList{last}));
        if (!numbered) return failedStep(work);
        QHash<QString, quint32> numbers;
        for (const QVariantList& row : *numbered) numbers.insert(row.value(0).toString(), row.value(1).toUInt());
        ListChanges changes;
        for (qsizetype row = 0; row < taken; ++row) {
            // A row whose key another writer changed meanwhile is noted, and goes in with the notes.
            const auto number = numbers.constFind(read->at(row).value(0).toString());
            if (number == numbers.cend()) continue;
            for (const quint32 sum : sumsOf.at(row)) changes.add(BlockRows::blockOf(*number), sum, *number);
        }
        if (!changes.write(work, names)) return failedStep(work);
        for (const QString& id : tooLong)
            work.execute(here, u"insert ignore into %1 (id, indexed) values (?, 0)"_s.arg(names.noted), {id});
    }
    const bool more = taken > 0;
    work.execute(here,
                 u"update %1 set upto = ?, filling = %2, steps = ?"_s.arg(
                     names.status, more ? u"exists (select 1 from %1 where %2 > ?)"_s.arg(table.name, key) : u"0"_s),
                 more ? QVariantList{last, last, step} : QVariantList{last, step});
    return committed(work, SubstringIndexStep::More);
}

// The pieces of a long row, kept from one step to the next while its note says the same (its key,
// its count of changes and its texts): cutting two texts of 65,535 characters into pieces at every
// step would take longer than the step's own part of them.
struct LongRow {
    QString id;
    qint64 changes = -1;
    size_t texts = 0;
    QList<QString> ops;   // the old pieces that go, then the pieces that go in
    QList<bool> removed;  // of each of them, whether it goes
};

// A note as a step reads it, with the row as it is now.
struct Note {
    QString id;
    bool indexed = false;
    qint64 changes = 0;
    qint64 seen = 0;
    qint64 done = 0;
    QVariantList old;      // what the index holds of the row, where `indexed`
    bool present = false;  // the row is still there
    QVariantList now;
    std::optional<quint32> number;
};

size_t textsHash(const Note& note) {
    size_t hash = 0;
    for (const QVariantList* values : {&note.now, &note.old}) {
        for (const QVariant& value : *values) hash = qHashMulti(hash, value.isNull(), value.toString());
    }
    return hash;
}

LongRow& keptLongRow() {
    static LongRow kept;
    return kept;
}

// Whether the long row kept is this note's.
bool keptFor(const Note& note) {
    const LongRow& kept = keptLongRow();
    return kept.id == note.id && kept.changes == note.changes && kept.texts == textsHash(note);
}

const LongRow& longRow(const Note& note, const QList<QString>& now, const QList<QString>& old) {
    LongRow& kept = keptLongRow();
    if (keptFor(note)) return kept;
    const size_t texts = textsHash(note);
    kept = LongRow{.id = note.id, .changes = note.changes, .texts = texts};
    const QSet<QString> staying(now.cbegin(), now.cend());
    for (const QString& piece : old) {
        if (staying.contains(piece)) continue;
        kept.ops << piece;
        kept.removed << true;
    }
    for (const QString& piece : now) {
        kept.ops << piece;
        kept.removed << false;
    }
    return kept;
}

// The noted rows that no writer holds now: what the index holds of their old values goes, and what
// the rows hold now (where they are still there) goes in; a row with more pieces than a step takes
// goes in over several steps, its note saying how far (and, by its count of changes, that it
// changed meanwhile, which starts it again).
SubstringIndexStep notesStep(datastore::Transactions& work, platform::Database& db, const SchemaTable& table,
                             const SubstringIndexNames& names, const SubstringIndexState& state, qint64 rows) {
    const qsizetype budget = listsOf(rows);
    const SubstringIndex& index = *table.substringIndex;
    const QString& key = table.primaryKey;
    const QString& here = kStepTransaction;
    const platform::Result<QList<QVariantList>> held =
        allRows(work.select(here, u"select id from %1 order by id limit ? for update skip locked"_s.arg(names.noted),
                            {std::clamp<qint64>(rows, 1, kMostNotes)}));
    if (!held) return failedStep(work);
    if (held->isEmpty()) return committed(work, SubstringIndexStep::Done);
    QVariantList ids;
    for (const QVariantList& row : *held) ids << row.value(0);
    const QString among = u"in (%1)"_s.arg(placeholders(ids.size()));
    // The notes, the rows as last committed and their numbers, matched by the key's collation.
    const auto read = [&] {
        return allRows(work.select(
            here,
            u"select t.id, t.indexed, t.changes, t.seen, t.done, %1, i.%2 is not null, %3, n.n from %4 t left join %5 "
            "i on i.%2 = t.id left join %6 n on n.id = t.id where t.id %7 order by t.id"_s.arg(
                columnsOf(index, u"t"_s), key, columnsOf(index, u"i"_s), names.noted, table.name, names.rows, among),
            ids));
    };
    const qint64 step = state.steps + 1;
    // Rows still there without a number get one first.
    work.execute(here,
                 u"insert into %1 (id) select i.%2 from %3 i left join %1 n on n.id = i.%2 where i.%2 %4 and n.n is "
                 "null"_s.arg(names.rows, key, table.name, among),
                 ids);
    const platform::Result<QList<QVariantList>> found = read();
    if (!found) return failedStep(work);
    const qsizetype columns = index.columns.size();
    const auto noteOf = [&](const QVariantList& row) {
        Note note{.id = row.value(0).toString(),
                  .indexed = row.value(1).toInt() != 0,
                  .changes = row.value(2).toLongLong(),
                  .seen = row.value(3).toLongLong(),
                  .done = row.value(4).toLongLong(),
                  .old = row.mid(5, columns),
                  .present = row.value(5 + columns).toInt() != 0,
                  .now = row.mid(6 + columns, columns)};
        if (!row.value(6 + 2 * columns).isNull()) note.number = row.value(6 + 2 * columns).toUInt();
        return note;
    };
    ListChanges changes;
    QVariantList finished;
    QVariantList gone;
    std::optional<std::pair<Note, qint64>> partly;
    // A row of more pieces than the step's lists (a long note) takes a step, or several, of its own:
    // first its old pieces that its text no longer holds go, then its pieces go in, each in the
    // order of their first place, so that a step works out the checksums of its own part only.
    // (A piece taken out and then put in under another of the same checksum stays in.)
    struct Work {
        Note note;
        QList<QString> now;
        QList<QString> old;
        bool alone = false;
    };
    QList<Work> works;
    QList<QString> pieces;
    for (const QVariantList& row : *found) {
        Work next{.note = noteOf(row)};
        if (next.note.number) {
            next.alone = keptFor(next.note);
            if (!next.alone) {
                if (next.note.present) next.now = piecesOfValues(next.note.now);
                if (next.note.indexed) next.old = piecesOfValues(next.note.old);
                next.alone = next.now.size() + next.old.size() > budget;
            }
            if (!next.alone) pieces << next.now << next.old;
        }
        works.append(std::move(next));
    }
    const std::optional<QList<quint32>> sums = checksums().of(db, state, pieces);
    if (!sums) return SubstringIndexStep::Failed;
    qsizetype at = 0;
    for (Work& done : works) {
        const Note& note = done.note;
        if (!note.number) {
            // Gone before it had a number: the index holds nothing of it. (A row there has one: no
            // writer commits a change of a noted row while the step holds its note.)
            if (!note.present) finished << note.id;
            continue;
        }
        const quint32 number = *note.number;
        const quint32 block = BlockRows::blockOf(number);
        if (done.alone) {
            if (changes.size() > 0) break;
            // A step that cuts the row's texts into pieces does only that: its lists come in the next.
            const bool cut = keptFor(note);
            const LongRow& row = longRow(note, done.now, done.old);
            if (!cut) break;
            const QList<QString>& ops = row.ops;
            const QList<bool>& removed = row.removed;
            const qint64 total = ops.size();
            const qint64 start = note.seen == note.changes ? std::clamp<qint64>(note.done, 0, total) : 0;
            // Half the step's lists: the step reads the row's two texts as well.
            const qint64 end = std::min(total, start + std::max<qint64>(budget / 2, 100));
            const std::optional<QList<quint32>> own = checksums().of(db, state, ops.mid(start, end - start));
            if (!own) return SubstringIndexStep::Failed;
            for (qint64 op = start; op < end; ++op) {
                if (removed.at(op)) {
                    changes.remove(block, own->at(op - start), number);
                } else {
                    changes.add(block, own->at(op - start), number);
                }
            }
            if (end < total) {
                partly = std::pair{note, end};
                break;
            }
            finished << note.id;
            if (!note.present) gone << note.id;
            break;
        }
        const QList<quint32> now = sortedDistinct(sums->mid(at, done.now.size()));
        QList<quint32> old = sortedDistinct(sums->mid(at + done.now.size(), done.old.size()));
        at += done.now.size() + done.old.size();
        // Pieces the row holds still stay.
        old.erase(std::remove_if(old.begin(), old.end(),
                                 [&](quint32 sum) { return std::binary_search(now.begin(), now.end(), sum); }),
                  old.end());
        // The lists this note would add to those the step writes already.
        qint64 adds = 0;
        for (const quint32 sum : now) adds += changes.holds(block, sum) ? 0 : 1;
        for (const quint32 sum : old) adds += changes.holds(block, sum) ? 0 : 1;
        if (changes.size() > 0 && changes.size() + adds > budget) break;
        for (const quint32 sum : now) changes.add(block, sum, number);
        for (const quint32 sum : old) changes.remove(block, sum, number);
        finished << note.id;
        if (!note.present) gone << note.id;
    }
    if (!changes.write(work, names)) return failedStep(work);
    if (partly) {
        work.execute(here, u"update %1 set done = ?, seen = ? where id = ?"_s.arg(names.noted),
                     {partly->second, partly->first.changes, partly->first.id});
    }
    QVariantList ranges;
    if (finished.size() <= kRecentOfAStep) {
        for (const QVariant& id : finished) ranges << step << id << id;
    } else {
        ranges << step << finished.first() << finished.last();
    }
    if (!ranges.isEmpty()) {
        work.execute(here,
                     u"insert ignore into %1 (step, low, high) values %2"_s.arg(
                         names.recent, QStringList(ranges.size() / 3, u"(?, ?, ?)"_s).join(u", "_s)),
                     ranges);
    }
    for (qsizetype from = 0; from < finished.size(); from += kMostValues) {
        const QVariantList part = finished.mid(from, kMostValues);
        work.execute(here, u"delete from %1 where id in (%2)"_s.arg(names.noted, placeholders(part.size())), part);
    }
    // The oldest ranges, past those kept, become one.
    if (const platform::Result<QList<QVariantList>> oldest = allRows(work.select(
            here, u"select step from %1 order by step desc limit 1 offset ?"_s.arg(names.recent), {kRecentRows}));
        oldest && !oldest->isEmpty()) {
        const QVariant last = oldest->first().value(0);
        const platform::Result<QList<QVariantList>> merged = allRows(
            work.select(here, u"select min(low), max(high) from %1 where step <= ?"_s.arg(names.recent), {last}));
        if (merged && merged->size() == 1) {
            work.execute(here, u"delete from %1 where step <= ?"_s.arg(names.recent), {last});
            work.execute(here, u"insert into %1 (step, low, high) values (?, ?, ?)"_s.arg(names.recent),
                         {last, merged->first().value(0), merged->first().value(1)});
        }
    }
    if (!gone.isEmpty()) {
        work.execute(here, u"delete from %1 where id in (%2)"_s.arg(names.rows, placeholders(gone.size())), gone);
    }
    work.execute(here, u"update %1 set steps = ?"_s.arg(names.status), {step});
    if (const SubstringIndexStep stepped = committed(work, SubstringIndexStep::More);
        stepped != SubstringIndexStep::More)
        return stepped;
    const platform::Result<FirstRow> left = firstRow(
        datasqlselect(db, u"select count(*) from (select id from %1 limit 1) as left_over"_s.arg(names.noted)));
    return left && left->found && left->value.toLongLong() > 0 ? SubstringIndexStep::More : SubstringIndexStep::Done;
}

}  // namespace

SubstringIndexStep step(platform::Database& db, const SchemaTable& table, const SubstringIndexState& state,
                        qint64 rows) {
    // The step reads the table's rows as they were last committed, holding none of them: a writer
    // holds its row while its trigger waits for the row's note, which the step holds, so a step
    // that waited for the row would meet it in a deadlock, which ends one of them. The notes the
    // step takes keep what it reads in step with the writers: a writer whose change the step
    // missed notes it anew once the step commits. One desk steps at a time (it holds the state),
    // so that no two read and write the same lists.
    if (!datasqlexecute(db, u"set transaction isolation level read committed"_s)) return SubstringIndexStep::Failed;
    datastore::Transactions work;
    if (!work.begin(kStepTransaction, db)) return failedStep(work);
    const SubstringIndexNames names = substringIndexNames(*table.substringIndex);
    const platform::Result<QList<QVariantList>> held = allRows(
        work.select(kStepTransaction, u"select filling, upto, steps from %1 for update nowait"_s.arg(names.status)));
    if (!held || held->size() != 1) return failedStep(work);
    SubstringIndexState now = state;
    now.steps = held->first().value(2).toLongLong();
    if (held->first().value(0).toInt() != 0)
        return fillingStep(work, db, table, names, now, held->first().value(1), rows);
    return notesStep(work, db, table, names, now, rows);
}

qint64 rowsOutside(platform::Database& db, const SchemaTable& table, const SubstringIndexState& state, qint64 bound) {
    const SubstringIndexNames names = substringIndexNames(*table.substringIndex);
    const auto counted = [&](const QString& statement, const QVariantList& values) -> qint64 {
        const platform::Result<FirstRow> first = firstRow(datasqlselect(db, statement, values));
        return first && first->found ? first->value.toLongLong() : 0;
    };
    qint64 outside = counted(u"select count(*) from (select id from %1 limit ?) as noted"_s.arg(names.noted), {bound});
    if (state.upto && outside < bound) {
        const QString& key = table.primaryKey;
        const bool from = !state.upto->isNull();
        outside += counted(u"select count(*) from (select %1 from %2%3 limit ?) as unreached"_s.arg(
                               key, table.name, from ? u" where %1 > ?"_s.arg(key) : QString()),
                           (from ? QVariantList{*state.upto} : QVariantList()) + QVariantList{bound - outside});
    }
    return outside;
}

std::optional<SubstringNarrowing> narrowing(platform::Database& db, const SchemaTable& table,
                                            const SubstringIndexState& state, const QStringList& pieces) {
    const SubstringIndexNames names = substringIndexNames(*table.substringIndex);
    const QString& key = table.primaryKey;
    const std::optional<QList<quint32>> sums = checksums().of(db, state, pieces);
    if (!sums) return std::nullopt;
    const QList<quint32> wanted = sortedDistinct(*sums);
    // How many blocks hold each piece, read from the lists' key alone: the rarest are read first,
    // and a piece that no row holds leaves only the rows outside the lists.
    const platform::Result<QList<QVariantList>> counts =
        allRows(datasqlselect(db,
                              u"select gram, count(*) from %1 where gram in (%2) group by gram"_s.arg(
                                  names.lists, placeholders(wanted.size())),
                              QVariantList(wanted.cbegin(), wanted.cend())));
    if (!counts) return std::nullopt;
    QList<std::pair<qint64, quint32>> rare;
    for (const QVariantList& row : *counts)
        rare.append({row.value(1).toLongLong(), quint32(row.value(0).toULongLong())});
    std::map<quint32, BlockRows> candidates;
    if (rare.size() == wanted.size()) {
        std::sort(rare.begin(), rare.end());
        if (rare.size() > kPiecesLookedUp) rare.resize(kPiecesLookedUp);
        for (qsizetype piece = 0; piece < rare.size(); ++piece) {
            QVariantList values{rare.at(piece).second};
            QString among;
            if (piece > 0) {
                for (const auto& [block, rows] : candidates) values << block;
                among = u" and block in (%1)"_s.arg(placeholders(values.size() - 1));
            }
            const platform::Result<QList<QVariantList>> lists = allRows(
                datasqlselect(db, u"select block, list from %1 where gram = ?%2"_s.arg(names.lists, among), values));
            if (!lists) return std::nullopt;
            std::map<quint32, BlockRows> held;
            for (const QVariantList& row : *lists) {
                const quint32 block = row.value(0).toUInt();
                BlockRows rows = BlockRows::read(row.value(1).toByteArray());
                if (piece > 0) {
                    const auto before = candidates.find(block);
                    if (before == candidates.end()) continue;
                    rows.keepThoseOf(before->second);
                }
                if (!rows.empty()) held.emplace(block, rows);
            }
            candidates = std::move(held);
            if (candidates.empty()) break;
        }
    }
    QJsonArray numbers;
    for (const auto& [block, rows] : candidates) {
        for (const quint32 row : rows.rows(block)) numbers.append(qint64(row));
        if (numbers.size() > kMostCandidates) return std::nullopt;
    }
    // The rows proposed, the noted rows, the rows brought in since the search began (it may be read
    // again later, as paging does: each row of a small step, and the ranges of larger ones, which
    // the server leaves out at once where none came since, so that its choice of how to read the
    // search never weighs them) and those the first filling has not reached, as a table of their
    // own, which the server reads first and then looks each row up by its key.
    QVariantList values{QString::fromUtf8(QJsonDocument(numbers).toJson(QJsonDocument::Compact)), state.steps,
                        state.steps, state.steps};
    QString candidateRows =
        u"select n.id from json_table(?, '$[*]' columns (n integer unsigned path '$')) as j join %1 n on n.n = j.n "
        "union select id from %2 union select low from %3 where step > ? union select straight_join i.%4 from %3 r "
        "join %5 i on i.%4 >= r.low and i.%4 <= r.high where r.step > ? and r.low < r.high and exists (select 1 from "
        "%3 where step > ? and low < high)"_s.arg(names.rows, names.noted, names.recent, key, table.name);
    if (state.upto) {
        candidateRows += u" union select %1 from %2"_s.arg(key, table.name);
        if (!state.upto->isNull()) {
            candidateRows += u" where %1 > ?"_s.arg(key);
            values << *state.upto;
        }
    }
    // A list's part of rows tested in the table's order costs its rows × the table's rows / the rows
    // that hold the text, each a few times cheaper than a row proposed: about 20 times the table's
    // rows / the rows proposed for a part of 200.
    const platform::Result<FirstRow> numbered = firstRow(datasqlselect(db, u"select max(n) from %1"_s.arg(names.rows)));
    const qint64 indexed = numbered && numbered->found ? numbered->value.toLongLong() : 0;
    const qint64 proposed = numbers.size();
    return SubstringNarrowing{
        .condition = u"%1 in (select id from (%2) as candidates)"_s.arg(key, candidateRows),
        .values = values,
        .order = u" order by "_s + key,
        .firstRowsByScan = proposed * proposed > kScanPerProposed * indexed,
    };
}

}  // namespace ambrel::databaseutils::trigrams
