#include "data/SubstringIndex.h"

#include "data/Gateway.h"
#include "data/SqlDialect.h"

#include <QList>
#include <QSet>
#include <QStringList>

namespace ambrel::databaseutils {

namespace {

constexpr qsizetype kPiece = 3;  // the index keeps pieces of three characters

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
    QStringList statements{QStringLiteral("drop table if exists ") + parts.first()};
    for (const QString& trigger : parts.mid(1)) statements.append(QStringLiteral("drop trigger if exists ") + trigger);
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

std::optional<QString> substringTerms(const QString& text) {
    if (!QStringView(text).isValidUtf16() || text.contains(QChar(0))) return std::nullopt;
    // Where each character begins: a character beyond the first plane takes two code units.
    QList<qsizetype> starts;
    for (qsizetype at = 0; at < text.size(); at += text.at(at).isHighSurrogate() ? 2 : 1) starts.append(at);
    starts.append(text.size());
    const qsizetype characters = starts.size() - 1;
    if (characters < kPiece) return std::nullopt;
    QStringList terms;
    QSet<QString> seen;
    // Pieces side by side cover every character: each piece more narrows little but costs a read
    // of its rows (a piece that every row holds is a million of them).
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
    return terms.join(u' ');
}

std::optional<SubstringNarrowing> substringNarrowing(platform::Database& db, QStringView tableKey,
                                                     const QString& text) {
    const SchemaTable* table = schemaTable(tableKey);
    if (table == nullptr || !table->substringIndex) return std::nullopt;
    std::optional<QString> terms = substringTerms(text);
    if (!terms || !hasSubstringIndex(db, *table->substringIndex)) return std::nullopt;
    const QString& name = table->substringIndex->name;
    return SubstringNarrowing{
        .condition = QStringLiteral("rowid in (select rowid from %1 where %1 match ?)").arg(name),
        .value = *terms,
    };
}

}  // namespace ambrel::databaseutils
