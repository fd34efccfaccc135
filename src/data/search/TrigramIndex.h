#pragma once

#include "data/schema/Schema.h"
#include "data/search/SubstringIndex.h"
#include "platform/Database.h"
#include "platform/Result.h"

#include <QStringList>

#include <optional>

// The substring index on a database server (MariaDB, MySQL), which has no full-text index of pieces
// inside words. Every indexed row has a number of its own (its rows table, by its key); each
// three-character piece of the indexed columns, as the columns' collation compares it (a checksum
// of its weights), has a list of the numbers of the rows that hold it, a block of 4,096 numbers to a
// row of the lists table (data/search/TrigramLists.h), so that the index takes a few bytes for each
// piece of a row rather than a row of its own with the row's key. The pieces are cut and the lists
// read and written by the program, in time that grows with a text's length. Triggers on the table
// note every row that any writer adds, changes or deletes (the program, another desk, the share
// service, the server's own client), with the values it had; the notes go into the lists in steps
// (data/upgrade/SubstringIndexUpkeep.h), one desk's step at a time, a long row over several steps,
// and until then a search tests the noted rows itself, so that its rows are always the scan's. A
// checksum that two pieces share only proposes more rows, which the search's own test turns away.
// A server that cannot keep it (no right to make triggers, a collation whose equality is not the
// LIKE's character by character, no locking read that passes over held rows, no JSON tables) keeps
// none, with a line in the log, and the searches scan. What versions up to schema version 5 kept
// under the same first name (a row for each piece and row, with the row's key) is taken away.
namespace ambrel::databaseutils::trigrams {

// The most lists (a piece's rows in one block) that one step reads and writes: some tens of
// milliseconds of the server's work. A row with more pieces (a long note) goes in over several steps.
inline constexpr qsizetype kListsOfAStep = 6000;

// Its state where the database holds all of it (its tables, its triggers and its one state) made for
// the columns it is declared with; nothing where it does not; a failure where the catalog or the
// state could not be read.
platform::Result<std::optional<SubstringIndexState>> state(platform::Database& db, const SubstringIndex& index);
enum class Making {
    Anew,
    WhereMissing,  // only where the index is still not there whole once the desk holds the lock
};
// Makes the index anew, empty, while this desk alone holds the server's lock of the database's
// index, so that no two desks that start at once undo each other's making; where another desk holds
// it, nothing is done. Its statements change the schema, so they cannot share one transaction: the
// triggers come after the tables they write to and go before them, and the state comes last (an
// index without it is made again). Whether it made the index.
bool make(platform::Database& db, const SchemaTable& table, platform::Status& notes, Making making);
// Takes away what an earlier version kept of the index (its triggers first, so that no writer meets
// a missing table), while this desk holds the same lock; nothing where there is none or another desk
// holds the lock (the next start looks again).
void takeAwayEarlierIndex(platform::Database& db, const SchemaTable& table);
SubstringIndexStep step(platform::Database& db, const SchemaTable& table, const SubstringIndexState& state,
                        qint64 rows);
// The rows the index does not hold as they are, counted up to `bound`.
qint64 rowsOutside(platform::Database& db, const SchemaTable& table, const SubstringIndexState& state, qint64 bound);
// The condition that keeps the rows holding every one of the rarer pieces, the noted rows, the rows
// brought in since the search began and those the first filling has not reached; nothing where the
// pieces are held by so many rows that the scan is as quick.
std::optional<SubstringNarrowing> narrowing(platform::Database& db, const SchemaTable& table,
                                            const SubstringIndexState& state, const QStringList& pieces);

}  // namespace ambrel::databaseutils::trigrams
