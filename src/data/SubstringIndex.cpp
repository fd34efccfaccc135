#include "data/SubstringIndex.h"

#include "data/Gateway.h"
#include "data/SqlDialect.h"

#include <QList>
#include <QSet>
#include <QStringList>

#include <tuple>

namespace ambrel::databaseutils {

namespace {

constexpr qsizetype kPiece = 3;  // the index keeps pieces of three characters
// Rows that a common piece is held by: looking up more takes longer than testing them.
constexpr qint64 kCommonPiece = 20000;
// Rows noted as changed that a search tests itself rather than bring them into the index first.
constexpr qint64 kFoldAt = 10000;

}  // namespace

bool hasSubstringIndex(platform::Database& db, const SubstringIndex& index) {
    if (!SqlDialect::current().substringIndexes) return false;
    const QStringList parts = substringIndexParts(index);
    QVariantList names;
    for (const QString& part : parts) names.append(part);
    auto found = datasqlselect(db,
                               QStringLiteral("select count(*) from sqlite_master where name in (%1)")
                                   .arg(QStringList(parts.size(), QStringLiteral("?")).join(QStringLiteral(", "))),
                               names);
    const bool whole = found && !found->eof() && found->value(1).toInt() == parts.size();
    if (found) found->close();
    return whole;
}

void makeSubstringIndex(platform::Database& db, const SchemaTable& table, platform::Status& notes) {
    if (!table.substringIndex || !SqlDialect::current().substringIndexes) return;
    const SubstringIndex& index = *table.substringIndex;
    if (hasSubstringIndex(db, index)) return;
    if (!db.transaction()) {
        notes.note(db.errorMessage());
        return;
    }
    const QStringList parts = substringIndexParts(index);
    QStringList statements;
    for (const QString& part : parts) {
        statements.append((parts.indexOf(part) < 2 ? QStringLiteral("drop table if exists ")
                                                   : QStringLiteral("drop trigger if exists ")) +
                          part);
    }
    statements += substringIndexStatements(table);
    for (const QString& statement : statements) {
        if (const platform::Status done = datasqlexecute(db, statement); !done) {
            db.rollback();
            notes.note(done);
            return;
        }
    }
    if (!db.commit()) {
        notes.note(db.errorMessage());
        db.rollback();
    }
}

bool foldSubstringIndex(platform::Database& db, const SchemaTable& table) {
    if (!table.substringIndex || !SqlDialect::current().substringIndexes) return false;
    // Without notes there is nothing to write, and a start that changed nothing writes nothing.
    auto noted = datasqlselect(db, QStringLiteral("select count(*) from (select id from %1 limit 1)")
                                       .arg(substringIndexParts(*table.substringIndex).at(1)));
    const bool none = noted && !noted->eof() && noted->value(1).toLongLong() == 0;
    if (noted) noted->close();
    if (none) return true;
    if (!db.transaction()) return false;
    for (const QString& statement : substringIndexFold(table)) {
        if (!datasqlexecute(db, statement)) {
            db.rollback();
            return false;
        }
    }
    if (db.commit()) return true;
    db.rollback();
    return false;
}

std::optional<QStringList> substringTerms(const QString& text) {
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
        QString piece = text.mid(starts.at(at), starts.at(at + kPiece) - starts.at(at));
        if (seen.contains(piece)) continue;
        seen.insert(piece);
        // A quoted term is taken as it stands; a quote inside it is written twice.
        terms.append(u'"' + piece.replace(u'"', QStringLiteral("\"\"")) + u'"');
    }
    return terms;
}

std::optional<SubstringNarrowing> substringNarrowing(platform::Database& db, QStringView tableKey,
                                                     const QString& text) {
    const SchemaTable* table = schemaTable(tableKey);
    if (table == nullptr || !table->substringIndex) return std::nullopt;
    const std::optional<QStringList> terms = substringTerms(text);
    if (!terms || !hasSubstringIndex(db, *table->substringIndex)) return std::nullopt;
    const QString& name = table->substringIndex->name;
    const QString pending = substringIndexParts(*table->substringIndex).at(1);
    // Many rows changed since they last went into the index (an import): they go in now, as testing
    // each of them at every search would cost more. Where that cannot be done now (another writer
    // holds the file) they are tested all the same.
    auto noted =
        datasqlselect(db, QStringLiteral("select count(*) from (select id from %1 limit ?)").arg(pending), {kFoldAt});
    const bool fold = noted && !noted->eof() && noted->value(1).toLongLong() >= kFoldAt;
    if (noted) noted->close();
    if (fold) std::ignore = foldSubstringIndex(db, *table);
    // A piece that most rows hold ("tle" among a million titles) costs a read of all of them and
    // narrows nothing: the rows are counted up to a bound for each piece, and only the pieces below
    // it are looked up together, or all of them where every piece is that common.
    const QString counted =
        QStringLiteral("select count(*) from (select rowid from %1 where %1 match ? limit ?)").arg(name);
    QStringList rare;
    for (const QString& term : *terms) {
        auto rows = datasqlselect(db, counted, {term, kCommonPiece});
        if (rows && !rows->eof() && rows->value(1).toLongLong() < kCommonPiece) rare.append(term);
        if (rows) rows->close();
    }
    return SubstringNarrowing{
        .condition =
            QStringLiteral("(rowid in (select rowid from %1 where %1 match ?) or rowid in (select id from %2))")
                .arg(name, pending),
        .value = (rare.isEmpty() ? *terms : rare).join(u' '),
        .order = QStringLiteral(" order by rowid"),
    };
}

}  // namespace ambrel::databaseutils
