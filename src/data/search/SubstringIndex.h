#pragma once

#include "data/schema/Schema.h"
#include "platform/Database.h"
#include "platform/Result.h"

#include <QList>
#include <QString>
#include <QVariantList>

#include <optional>

// A table's substring index (data/schema/Schema.h) as the searches use it: the rows that hold every
// three-character piece of a text, for a search to test in place of the whole table. Its rows go
// into it a few at a time, each step a short transaction of its own (data/upgrade/SubstringIndexUpkeep.h keeps
// the steps coming between events), so that no other desk waits for the file longer than a step;
// until it holds every row, the searches test the rows it lacks themselves.
namespace ambrel::databaseutils {

struct SubstringIndexState {
    // While the index's first filling runs: the last row it has reached (the row's place in the
    // table's own order, SqlDialect::statementOrder; null before its first step); nothing once it
    // holds every row.
    std::optional<QVariant> upto;
    // On a database server: the collation and character set the index compares its pieces in, and
    // how many steps it has taken (data/search/TrigramIndex.h).
    QString collation;
    QString characterSet;
    qint64 steps = 0;
};
// The state of the index where the database holds the whole of it (its tables, its triggers and
// its state) and it was made for the columns it is declared with; nothing where it does not; a
// failure where that could not be read (a read of the catalog or of the state refused, or given up
// while another connection held what it reads).
platform::Result<std::optional<SubstringIndexState>> readSubstringIndexState(platform::Database& db,
                                                                             const SubstringIndex& index);
// The same, with nothing where it could not be read: what a search or a step goes by.
std::optional<SubstringIndexState> substringIndexState(platform::Database& db, const SubstringIndex& index);
inline bool hasSubstringIndex(platform::Database& db, const SubstringIndex& index) {
    return substringIndexState(db, index).has_value();
}

// Makes the table's substring index anew, empty: what is there of an earlier one goes first (on the
// embedded files in one short transaction; on the server while this desk alone holds the server's
// lock of the index, TrigramIndex.h). Its rows go in by stepSubstringIndex. What failed is noted
// and nothing of it stays.
void makeSubstringIndex(platform::Database& db, const SchemaTable& table, platform::Status& notes);
// What fitSubstringIndex found and did.
struct SubstringIndexFit {
    bool there = false;     // the database holds the index whole now
    bool made = false;      // made now
    bool rowsLeft = false;  // rows are left to go into it
    // Why what the database holds could not be read, which leaves it as it is.
    QString unread;
};
// Where the dialect keeps such indexes: makes the table's index anew where the database lacks it,
// holds one made for other columns, or holds one whose rows do not agree in number with the table
// and the notes of its changes (the notes emptied by another program, so that changed rows would
// be missed). Where that cannot be read, nothing is changed. On the server, a desk that finds the
// index missing while another desk makes it leaves the making to that desk.
SubstringIndexFit fitSubstringIndex(platform::Database& db, const SchemaTable& table, platform::Status& notes);

enum class SubstringIndexStep {
    Done,    // the index holds every row as it is
    More,    // rows are left for the next step
    Busy,    // nothing was changed: another connection held the database longer than its wait
    Failed,  // nothing was changed (the index is not there, or the database refused the step)
};
// Brings at most `rows` more rows into the index in one transaction: the next rows of its first
// filling while there are any, then the rows noted as changed, in the table's own order.
SubstringIndexStep stepSubstringIndex(platform::Database& db, const SchemaTable& table, qint64 rows);
// The rows that the index does not hold as they are (not reached by its first filling, or changed
// since), counted up to `bound`; 0 where the database holds no such index of the table.
qint64 rowsOutsideSubstringIndex(platform::Database& db, const SchemaTable& table, qint64 bound);

// The pieces that, looked up together, find every row holding the text inside an indexed column
// (and maybe a few more): the text's three-character pieces side by side from its start, and its
// last three characters, each once. Any of them together find those rows too. Nothing for a text
// that the index cannot look up: under three characters, or holding a NUL or half of a surrogate
// pair.
std::optional<QStringList> substringPieces(const QString& text);
// The same pieces as the terms of a full-text query: each quoted.
std::optional<QStringList> substringTerms(const QString& text);

// A condition that keeps the rows which the table's substring index proposes for a search of the
// text inside the columns, and the values bound to it: the rows holding the text's pieces that few
// rows hold (or every piece, where all are common), and the rows the index does not hold as they
// are. It only reads. Nothing where the database holds no such index of the table (another back
// end, a table without one), the index does not hold every one of the columns, or the text cannot
// be looked up in it.
struct SubstringNarrowing {
    QString condition;
    QVariantList values;
    // Ends the statement: the rows in the table's own order, which the scan gives and the index's
    // candidates do not.
    QString order;
    // So many rows proposed (on a database server, where each is looked up on its own) that a list's
    // first rows come sooner from the table's rows tested in its order, which soon meets enough of
    // them: a list reads its parts so, where the search box reads every row through the condition.
    bool firstRowsByScan = false;
    // A condition with its values, one of the parts below.
    struct Part {
        QString condition;
        QVariantList values;
    };
    // While the index's first filling runs: the same rows as the condition, in parts whose rows
    // follow one another in the table's own order (the rows the index holds, then the rows it has
    // not reached, a range at a time, the last range open-ended). Testing the rows not reached takes
    // long on a large table, and the embedded file lets no other desk commit while a statement reads
    // it: a search that reads the parts one statement at a time lets them commit in between. Empty
    // once the index holds every row.
    QList<Part> parts;

    // The condition with the search's own test of the rows it keeps (its values follow these).
    QString around(const QString& test) const { return condition + QStringLiteral(" and (") + test + u')'; }
    // The parts so, each with the test; the whole condition as the one part where there are none.
    QList<Part> partsAround(const QString& test, const QVariantList& testValues) const;
};
std::optional<SubstringNarrowing> substringNarrowing(platform::Database& db, QStringView tableKey,
                                                     const QStringList& columns, const QString& text);
// The same on a connection to the named database of its own, opened only where the back end keeps
// such indexes and the index holds the columns.
std::optional<SubstringNarrowing> substringNarrowing(const QString& database, QStringView tableKey,
                                                     const QStringList& columns, const QString& text);

}  // namespace ambrel::databaseutils
