#pragma once

#include "data/schema/Schema.h"
#include "data/search/SubstringIndex.h"
#include "platform/Database.h"
#include "platform/Result.h"

#include <QStringList>

#include <optional>

// The substring index on a database server (MariaDB, MySQL), which has no full-text index of pieces
// inside words: a table of the three-character pieces of the indexed columns of every row, keyed by
// the piece and the row's key, compared in the columns' own collation, so that a piece found there
// is one the search's LIKE finds. Triggers on the table note every row that any writer adds,
// changes or deletes (the program, another desk, the share service, the server's own client), with
// the values it had; the notes go into the pieces' table in steps (data/upgrade/SubstringIndexUpkeep.h), and
// until then a search tests the noted rows itself, so that its rows are always the scan's. A
// server that cannot keep it (no right to make triggers, a collation whose equality is not the
// LIKE's character by character, no locking read that passes over held rows) keeps none, with a
// line in the log, and the searches scan.
namespace ambrel::databaseutils::trigrams {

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
SubstringIndexStep step(platform::Database& db, const SchemaTable& table, const SubstringIndexState& state,
                        qint64 rows);
// The condition that keeps the rows holding the rarer pieces, the noted rows and those the first
// filling has not reached; nothing where every piece is common (the scan is then as quick).
std::optional<SubstringNarrowing> narrowing(platform::Database& db, const SchemaTable& table,
                                            const SubstringIndexState& state, const QStringList& pieces);

}  // namespace ambrel::databaseutils::trigrams
