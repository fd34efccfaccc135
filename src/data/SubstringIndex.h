#pragma once

#include "data/Schema.h"
#include "platform/Database.h"
#include "platform/Result.h"

#include <QString>
#include <QVariant>

#include <optional>

// A table's substring index (Schema.h) as the searches use it: the rows that hold every
// three-character piece of a text, for a search to test in place of the whole table.
namespace ambrel::databaseutils {

// Whether the database holds the whole of the index: its table and the triggers that keep it.
bool hasSubstringIndex(platform::Database& db, const SubstringIndex& index);
// Makes the table's substring index where the dialect keeps such indexes and the database lacks
// it, and fills it from the rows there, in one transaction; what is left of one made in part goes
// first. What failed is noted and nothing of it stays.
void makeSubstringIndex(platform::Database& db, const SchemaTable& table, platform::Status& notes);
// Brings the rows noted as changed into the index, in one transaction; false where it could not
// (another writer holds the file): the notes then stay, and the searches test those rows themselves.
bool foldSubstringIndex(platform::Database& db, const SchemaTable& table);

// The terms that, looked up together, find every row holding the text inside an indexed column
// (and maybe a few more): the text's three-character pieces side by side from its start, and its
// last three characters, each quoted and each once. Any of them together find those rows too.
// Nothing for a text that the index cannot look up: under three characters, or holding a NUL or
// half of a surrogate pair.
std::optional<QStringList> substringTerms(const QString& text);

// A condition that keeps the rows which the table's substring index proposes for the text, and the
// value bound to it: the rows holding the text's pieces that few rows hold (or every piece, where
// all are common), and the rows changed since they last went into the index. Many changed rows are
// brought into the index first. Nothing where the database holds no such index of the table
// (another back end, a table without one) or the text cannot be looked up in it.
struct SubstringNarrowing {
    QString condition;
    QVariant value;
    // Ends the statement: the rows in the table's own order, which the scan gives and the index's
    // candidates do not.
    QString order;
};
std::optional<SubstringNarrowing> substringNarrowing(platform::Database& db, QStringView tableKey, const QString& text);

}  // namespace ambrel::databaseutils
