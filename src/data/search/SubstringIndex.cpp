#include "data/search/SubstringIndex.h"

#include "data/Connections.h"
#include "data/Gateway.h"
#include "data/SqlDialect.h"
#include "data/Transactions.h"
#include "data/search/TrigramIndex.h"

#include <QList>
#include <QSet>
#include <QStringList>

#include <algorithm>
#include <limits>

namespace ambrel::databaseutils {

namespace {

constexpr qsizetype kPiece = 3;  // the index keeps pieces of three characters
// Rows that a common piece is held by: looking up more takes longer than testing them.
constexpr qint64 kCommonPiece = 20000;
// Beyond every row: the limit of the rows noted as changed that a step may bring in once the first
// filling is done.
constexpr qint64 kEveryRow = std::numeric_limits<qint64>::max();
// Rows that a search tests itself in one statement (rows the index's first filling has not reached,
// or rows noted as changed since): a few tens of milliseconds of testing, which another desk's
// commit may wait for.
constexpr qint64 kRowsOfARange = 25000;
// Before every row.
constexpr qint64 kNoRow = std::numeric_limits<qint64>::min();

QString columnList(const QStringList& columns) { return columns.join(QStringLiteral(", ")); }

// The number that a count gives; nothing where the query was refused or gave no row.
std::optional<qint64> countOf(platform::Database& db, const QString& statement, const QVariantList& values = {}) {
    const platform::Result<FirstRow> first = firstRow(datasqlselect(db, statement, values));
    if (!first || !first->found) return std::nullopt;
    return first->value.toLongLong();
}

struct Statement {
    QString text;
    QVariantList values;
};

// Runs the statements in one transaction; false, with nothing of them kept, where one failed
// (`busy`: because another connection held the database).
bool inOneTransaction(platform::Database& db, const QList<Statement>& statements, platform::Status* notes = nullptr,
                      bool* busy = nullptr) {
    // The statements name their tables only: the one connection is all the transaction holds.
    const QString here = QStringLiteral("index");
    datastore::Transactions work;
    bool done = work.begin(here, db).ok();
    for (const Statement& statement : statements) done = done && work.execute(here, statement.text, statement.values);
    done = done && work.commit() == datastore::Transactions::Committed::All;
    if (!done) {
        if (notes != nullptr) notes->note(work.cause());
        if (busy != nullptr) *busy = work.lostToAnotherConnection();
    }
    return done;
}

// Whether the rows in the index are as many as the table and the notes say: every row up to where
// its first filling has come that is not noted as new, and every noted row that it holds the old
// values of (FTS5 keeps the size of each row it holds in its "docsize" table); a failure where
// that could not be read.
platform::Result<bool> countsAgree(platform::Database& db, const SchemaTable& table, const SubstringIndexState& state) {
    const SubstringIndexNames names = substringIndexNames(*table.substringIndex);
    const qint64 upto = state.upto ? state.upto->toLongLong() : kEveryRow;
    const platform::Result<FirstRow> agree = firstRow(datasqlselect(
        db,
        QStringLiteral("select (select count(*) from %1 where rowid <= ?) - (select count(*) from %2 where id <= ? "
                       "and id in (select rowid from %1)) + (select count(*) from %2 where id <= ? and indexed = 1) "
                       "= (select count(*) from %3_docsize)")
            .arg(table.name, names.pending, names.index),
        {upto, upto, upto}));
    if (!agree) return agree.status();
    return agree->found && agree->value.toInt() == 1;
}

}  // namespace

namespace {

bool trigramTables() { return SqlDialect::current().trigramTables; }

}  // namespace

platform::Result<std::optional<SubstringIndexState>> readSubstringIndexState(platform::Database& db,
                                                                             const SubstringIndex& index) {
    using Found = std::optional<SubstringIndexState>;
    if (!SqlDialect::current().substringIndexes) return Found();
    if (trigramTables()) return trigrams::state(db, index);
    const SubstringIndexNames names = substringIndexNames(index);
    const QStringList parts = names.tables() + names.triggers;
    QVariantList values;
    for (const QString& part : parts) values.append(part);
    const platform::Result<FirstRow> found =
        firstRow(datasqlselect(db,
                               QStringLiteral("select count(*) from sqlite_master where name in (%1)")
                                   .arg(QStringList(parts.size(), QStringLiteral("?")).join(QStringLiteral(", "))),
                               values));
    if (!found) return found.status();
    if (!found->found || found->value.toLongLong() != parts.size()) return Found();
    // One state, made for the columns the index is declared with today.
    auto rows = datasqlselect(db, QStringLiteral("select columns, upto from %1 limit 2").arg(names.state));
    if (!rows) return rows.status();
    if (rows->eof()) return Found();
    const QString columns = rows->value(1).toString();
    const QVariant upto = rows->value(2);
    rows->moveNext();
    const bool one = rows->eof();
    rows->close();
    if (!one || columns != substringIndexColumns(index)) return Found();
    return Found(
        SubstringIndexState{.upto = upto.isNull() ? std::nullopt : std::optional<QVariant>(upto.toLongLong())});
}

std::optional<SubstringIndexState> substringIndexState(platform::Database& db, const SubstringIndex& index) {
    return readSubstringIndexState(db, index).valueOr(std::nullopt);
}

void makeSubstringIndex(platform::Database& db, const SchemaTable& table, platform::Status& notes) {
    if (!table.substringIndex || !SqlDialect::current().substringIndexes) return;
    if (trigramTables()) {
        std::ignore = trigrams::make(db, table, notes, trigrams::Making::Anew);
        return;
    }
    const SubstringIndexNames names = substringIndexNames(*table.substringIndex);
    QList<Statement> statements;
    for (const QString& trigger : names.triggers)
        statements.append({QStringLiteral("drop trigger if exists ") + trigger});
    for (const QString& part : names.tables()) statements.append({QStringLiteral("drop table if exists ") + part});
    for (const QString& made : substringIndexStatements(table)) statements.append({made});
    std::ignore = inOneTransaction(db, statements, &notes);
}

SubstringIndexFit fitSubstringIndex(platform::Database& db, const SchemaTable& table, platform::Status& notes) {
    SubstringIndexFit fit;
    if (!table.substringIndex || !SqlDialect::current().substringIndexes) return fit;
    const SubstringIndex& index = *table.substringIndex;
    platform::Result<std::optional<SubstringIndexState>> state = readSubstringIndexState(db, index);
    // FTS5 counts the rows it holds; the server's table of pieces is made again only where it is not
    // all there.
    platform::Result<bool> whole = true;
    if (state && *state && !trigramTables()) whole = countsAgree(db, table, **state);
    if (!state || !whole) {
        fit.unread = state ? whole.reason() : state.reason();
        return fit;
    }
    if (!*state || !*whole) {
        if (trigramTables()) {
            fit.made = trigrams::make(db, table, notes, trigrams::Making::WhereMissing);
        } else {
            makeSubstringIndex(db, table, notes);
            fit.made = true;
        }
        state = readSubstringIndexState(db, index);
        if (!state || !*state) return fit;
    }
    fit.there = true;
    // What an earlier version kept on the server goes once this version's is there: its triggers
    // would go on noting every change for nobody.
    if (trigramTables()) trigrams::takeAwayEarlierIndex(db, table);
    fit.rowsLeft = (*state)->upto || rowsOutsideSubstringIndex(db, table, 1) > 0;
    return fit;
}

SubstringIndexStep stepSubstringIndex(platform::Database& db, const SchemaTable& table, qint64 rows) {
    if (!table.substringIndex) return SubstringIndexStep::Failed;
    const std::optional<SubstringIndexState> state = substringIndexState(db, *table.substringIndex);
    if (!state) return db.errorIsBusy() ? SubstringIndexStep::Busy : SubstringIndexStep::Failed;
    if (trigramTables()) return trigrams::step(db, table, *state, rows);
    const SubstringIndexNames names = substringIndexNames(*table.substringIndex);
    const QString columns = columnList(table.substringIndex->columns);
    // Every statement reads where the index stands inside the transaction, which its first write
    // holds for this desk alone: two desks that both step never bring a row in twice.
    const QString upto = QStringLiteral("(select upto from %1)").arg(names.state);
    const qint64 skipped = std::max<qint64>(rows, 1) - 1;
    QList<Statement> statements;
    if (state->upto) {
        // The first filling: the next rows of the table. Rows noted as changed among them stay noted
        // and go in with the notes (the index holds nothing of them yet, whatever the note says);
        // the step that reaches the table's last row says so of every note past it too, which rows
        // deleted from the table's end before the filling reached them left.
        const QString last = QStringLiteral(
                                 "coalesce((select rowid from %1 where rowid > %2 order by rowid limit 1 offset ?), "
                                 "(select max(rowid) from %1))")
                                 .arg(table.name, upto);
        statements = {
            {QStringLiteral("update %1 set indexed = 0 where id > %2 and (id <= %3 or coalesce(%3 >= (select "
                            "max(rowid) from %4), 1))")
                 .arg(names.pending, upto, last, table.name),
             {skipped, skipped}},
            {QStringLiteral("insert into %1 (rowid, %2) select rowid, %2 from %3 where rowid > %4 and rowid <= %5 and "
                            "rowid not in (select id from %6)")
                 .arg(names.index, columns, table.name, upto, last, names.pending),
             {skipped}},
            {QStringLiteral("update %1 set upto = case when %2 < (select max(rowid) from %3) then %2 end where upto is "
                            "not null")
                 .arg(names.state, last, table.name),
             {skipped, skipped}}};
    } else {
        // The rows noted as changed: what the index holds of each goes, and what the row holds now
        // (if it is still there) goes in.
        const QString reached = QStringLiteral("coalesce(%1, ?)").arg(upto);
        const QString last =
            QStringLiteral("coalesce((select id from %1 where id <= %2 order by id limit 1 offset ?), %2)")
                .arg(names.pending, reached);
        const QVariantList values{kEveryRow, skipped, kEveryRow};
        statements = {{QStringLiteral("insert into %1 (%1, rowid, %2) select 'delete', id, %2 from %3 where indexed = "
                                      "1 and id <= %4")
                           .arg(names.index, columns, names.pending, last),
                       values},
                      {QStringLiteral("insert into %1 (rowid, %2) select rowid, %2 from %3 where rowid in (select id "
                                      "from %4 where id <= %5)")
                           .arg(names.index, columns, table.name, names.pending, last),
                       values},
                      {QStringLiteral("delete from %1 where id <= %2").arg(names.pending, last), values}};
    }
    if (bool busy = false; !inOneTransaction(db, statements, nullptr, &busy))
        return busy ? SubstringIndexStep::Busy : SubstringIndexStep::Failed;
    if (state->upto) return SubstringIndexStep::More;
    return rowsOutsideSubstringIndex(db, table, 1) > 0 ? SubstringIndexStep::More : SubstringIndexStep::Done;
}

qint64 rowsOutsideSubstringIndex(platform::Database& db, const SchemaTable& table, qint64 bound) {
    if (!table.substringIndex) return 0;
    const std::optional<SubstringIndexState> state = substringIndexState(db, *table.substringIndex);
    if (!state) return 0;
    if (trigramTables()) return trigrams::rowsOutside(db, table, *state, bound);
    const SubstringIndexNames names = substringIndexNames(*table.substringIndex);
    qint64 outside =
        countOf(db, QStringLiteral("select count(*) from (select id from %1 limit ?) as noted").arg(names.pending),
                {bound})
            .value_or(0);
    if (state->upto && outside < bound) {
        const QString row = statementOrder(table, SqlDialect::current());
        const bool from = !state->upto->isNull();
        outside += countOf(db,
                           QStringLiteral("select count(*) from (select %1 from %2%3 limit ?) as unreached")
                               .arg(row, table.name, from ? QStringLiteral(" where %1 > ?").arg(row) : QString()),
                           (from ? QVariantList{*state->upto} : QVariantList()) + QVariantList{bound - outside})
                       .value_or(0);
    }
    return outside;
}

std::optional<QStringList> substringPieces(const QString& text) {
    if (!QStringView(text).isValidUtf16() || text.contains(QChar(0))) return std::nullopt;
    // Where each character begins: a character beyond the first plane takes two code units.
    QList<qsizetype> starts;
    for (qsizetype at = 0; at < text.size(); at += text.at(at).isHighSurrogate() ? 2 : 1) starts.append(at);
    starts.append(text.size());
    const qsizetype characters = starts.size() - 1;
    if (characters < kPiece) return std::nullopt;
    QStringList terms;
    QSet<QString> seen;
    // Pieces side by side cover every character; the pieces between them would narrow little more.
    QList<qsizetype> places;
    for (qsizetype at = 0; at + kPiece <= characters; at += kPiece) places.append(at);
    if (places.last() + kPiece < characters) places.append(characters - kPiece);
    for (const qsizetype at : places) {
        const QString piece = text.mid(starts.at(at), starts.at(at + kPiece) - starts.at(at));
        if (seen.contains(piece)) continue;
        seen.insert(piece);
        terms.append(piece);
    }
    return terms;
}

std::optional<QStringList> substringTerms(const QString& text) {
    std::optional<QStringList> terms = substringPieces(text);
    if (!terms) return std::nullopt;
    // A quoted term is taken as it stands; a quote inside it is written twice.
    for (QString& term : *terms) term = u'"' + term.replace(u'"', QStringLiteral("\"\"")) + u'"';
    return terms;
}

namespace {

// The table's substring index where it holds every one of the columns; nullptr otherwise (a row that
// holds the text only in a column outside the index would be missed).
const SubstringIndex* indexHolding(QStringView tableKey, const QStringList& columns) {
    const SchemaTable* table = schemaTable(tableKey);
    if (table == nullptr || !table->substringIndex) return nullptr;
    for (const QString& column : columns) {
        if (!table->substringIndex->columns.contains(column)) return nullptr;
    }
    return &*table->substringIndex;
}

// The parts of a search's rows (SubstringNarrowing::parts) where it would test many rows itself:
// the rows that the index holds (to where its first filling stands), in ranges that each hold at
// most so many rows noted as changed since, then the rows its first filling has not reached, a
// range at a time. Nothing where the search tests few rows itself.
QList<SubstringNarrowing::Part> partsOf(platform::Database& db, const SchemaTable& table,
                                        const SubstringIndexNames& names, const QVariant& pieces,
                                        const std::optional<QVariant>& upto) {
    const qint64 reached = upto ? upto->toLongLong() : kEveryRow;
    QList<qint64> ends;
    for (qint64 from = kNoRow;;) {
        const std::optional<qint64> end =
            countOf(db,
                    QStringLiteral("select id from %1 where id > ? and id <= ? order by id limit 1 offset ?")
                        .arg(names.pending),
                    {from, reached, kRowsOfARange - 1});
        if (!end) break;
        ends.append(from = *end);
    }
    QList<SubstringNarrowing::Part> parts;
    if (!upto && ends.isEmpty()) return parts;
    ends.append(reached);
    // The index's candidates looked up within each range only: the full-text table reads the pieces'
    // lists from the range's first row.
    const QString held = QStringLiteral(
                             "rowid in (select rowid from %1 where %1 match ? and rowid > ? and rowid <= ?) or "
                             "rowid in (select id from %2 where id > ? and id <= ?)")
                             .arg(names.index, names.pending);
    qint64 from = kNoRow;
    for (const qint64 end : ends) {
        parts.append({.condition = held, .values = {pieces, from, end, from, end}});
        from = end;
    }
    if (!upto) return parts;
    const std::optional<qint64> last = countOf(db, QStringLiteral("select max(rowid) from %1").arg(table.name));
    for (; last && *last - from > kRowsOfARange; from += kRowsOfARange)
        parts.append({.condition = QStringLiteral("rowid > ? and rowid <= ?"), .values = {from, from + kRowsOfARange}});
    // Open-ended, so that rows added since the count are found as the scan would find them.
    parts.append({.condition = QStringLiteral("rowid > ?"), .values = {from}});
    return parts;
}

}  // namespace

std::optional<SubstringNarrowing> substringNarrowing(const QString& database, QStringView tableKey,
                                                     const QStringList& columns, const QString& text) {
    if (!SqlDialect::current().substringIndexes || indexHolding(tableKey, columns) == nullptr) return std::nullopt;
    OpenDatabase db(database);
    if (!db) return std::nullopt;
    return substringNarrowing(*db, tableKey, columns, text);
}

std::optional<SubstringNarrowing> substringNarrowing(platform::Database& db, QStringView tableKey,
                                                     const QStringList& columns, const QString& text) {
    const SchemaTable* table = schemaTable(tableKey);
    if (table == nullptr || indexHolding(tableKey, columns) == nullptr) return std::nullopt;
    const std::optional<QStringList> terms = trigramTables() ? substringPieces(text) : substringTerms(text);
    if (!terms) return std::nullopt;
    const std::optional<SubstringIndexState> state = substringIndexState(db, *table->substringIndex);
    if (!state) return std::nullopt;
    if (trigramTables()) return trigrams::narrowing(db, *table, *state, *terms);
    const SubstringIndexNames names = substringIndexNames(*table->substringIndex);
    // A piece that most rows hold ("tle" among a million titles) costs a read of all of them and
    // narrows nothing: the rows are counted up to a bound for each piece, and only the pieces below
    // it are looked up together, or all of them where every piece is that common.
    const QString counted =
        QStringLiteral("select count(*) from (select rowid from %1 where %1 match ? limit ?)").arg(names.index);
    QStringList rare;
    for (const QString& term : *terms) {
        const std::optional<qint64> rows = countOf(db, counted, {term, kCommonPiece});
        if (rows && *rows < kCommonPiece) rare.append(term);
    }
    SubstringNarrowing narrowing{
        .condition = QStringLiteral("(rowid in (select rowid from %1 where %1 match ?) or rowid in (select id from %2)")
                         .arg(names.index, names.pending),
        .values = {(rare.isEmpty() ? *terms : rare).join(u' ')},
        .order = QStringLiteral(" order by rowid"),
    };
    // The rows its first filling has not reached yet, as a list of rows like the others, so that
    // SQLite still reads the rows of each list alone rather than the whole table.
    if (state->upto) {
        narrowing.condition += QStringLiteral(" or rowid in (select rowid from %1 where rowid > ?)").arg(table->name);
        narrowing.values.append(state->upto->toLongLong());
    }
    narrowing.parts = partsOf(db, *table, names, narrowing.values.front(), state->upto);
    narrowing.condition += u')';
    return narrowing;
}

QList<SubstringNarrowing::Part> SubstringNarrowing::partsAround(const QString& test,
                                                                const QVariantList& testValues) const {
    if (parts.isEmpty()) return {{.condition = around(test), .values = values + testValues}};
    QList<Part> tested;
    for (const Part& part : parts) {
        tested.append({.condition = u'(' + part.condition + QStringLiteral(") and (") + test + u')',
                       .values = part.values + testValues});
    }
    return tested;
}

}  // namespace ambrel::databaseutils
