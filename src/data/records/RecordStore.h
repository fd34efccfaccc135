#pragma once

#include "core/Datastore.h"
#include "data/Connections.h"
#include "data/schema/RecordKinds.h"
#include "platform/Result.h"

#include <QString>
#include <QStringView>

#include <optional>

// The record store: the item, user and location records of the main window's record pages, opened,
// paged, begun, added, saved, cloned, deleted, counted and searched. The operations take the table
// argument "items", "users" or "locations" (any other text does nothing) and work on the record
// pages through the main window's RecordScreen; what the operator is to read comes back as their
// outcome, in order, and their questions are the caller's to answer. Every value from a page, a
// file or a peer is bound, never pasted into a statement.
namespace ambrel::datastore {

// Opening a record by its ID: fills the kind's record page from its row and its picture; with a
// position of 0 or more it also becomes the record on screen at that position. A miss changes no
// field and tells nothing.
platform::Status dbitemgoto(const QString& id, QStringView table, int position);
// Paging: shows the row at a position (from 0) of the whole table, or with usesearch 1 of the last
// search, in the order the back end returns them.
platform::Status dbgoto(int position, QStringView table, int usesearch);

// Turns the record page shown into a new record: blank, with the next generated ID and the new
// record's defaults. In multi-item entry the record is added at once.
platform::Status addnewrecord();
// The next generated ID of a kind: its prefix, its counter filled with zeros to the width of the
// setting "serialdigits", and its suffix. The counter is padded in its global and its setting, and
// moved past IDs that the table already holds.
platform::Result<QString> nextgeneratedid(RecordKind kind);
// The same on a connection that the caller holds, for an operation that writes the ID there: the
// counter padded, and moved where a record holds its ID to the first free one, which the table
// counts (data/records/TakenRun.h), so that IDs that the connection's own open transaction wrote count as
// taken. Nothing when every number of the width is taken or the counter cannot be counted; a
// refused query is the failure.
platform::Result<std::optional<QString>> freeGeneratedId(platform::Database& db, const RecordKindRow& kind);
// Advances the counter of "item", "user" or "loc" by one, in its global and its setting.
void serialinc(QStringView counterWord);

// Adding the record on the page of a kind as a new row: refused (home page) for an ID that exists or
// is blank; the insert and the writing of the page are one transaction. Success once the row is there.
platform::Status dbaddrecord(QStringView table);
// The questions of a save, each answered by the caller.
struct SaveDecisions {
    // An ID that no row has: "Are you sure you wish to add a new record".
    platform::Decide addNew;
    // The ID of another existing record: "Another record has the ID ... overwrite it with this one".
    platform::Decide overwrite;
    // Fields that the operator changed and another client changed too since the page loaded the
    // record: yes writes the page's text over theirs, no takes theirs onto the page.
    platform::Decide changedElsewhere;
};
// Saving the record on the page of a kind over its row: only the fields that the operator changed
// since the page loaded the record are written, with the stamps; a page left as it was writes
// nothing. A failure when a write was refused or failed; success once written, or when the caller
// chose not to write.
platform::Status dbupdate(QStringView table, const SaveDecisions& decisions);
// Deletes a record, its picture and, with withhistory 1, its rows in the log database; then shows
// the record before it, or the home page when none is left.
platform::Status dbdelete(const QString& id, QStringView table, int withhistory);
// The number of rows of a record table.
platform::Result<int> dbcount(QStringView table);
// Whether a record table holds no row now, as its database answers (another desk on a shared
// server may have added or deleted records since this desk counted them). The kind's count global
// is kept in step: 0 when the table is empty, the table's count when it held 0 and rows are there.
platform::Result<bool> holdsNoRecords(QStringView table);

// The search box's search of a table: one hit opens it, several fill the record list, none is the
// failure "Unable to find ...". The statement is searchquerybuilder's on the database (through the
// table's substring index where it can be); it stays in searchquery for paging.
platform::Status dbsearch(QStringView table);
// The search of a query kind (0 items, 1 users, 2 locations) for the text and find mode of the main
// window's search box.
SearchQuery buildquery(int kind);
// The same for a given text and find mode: "*" for the whole table; otherwise the rows in which one
// of the kind's searched columns contains the text (find mode units 0), equals it (1) or starts with
// it (2). "%", "_" and every other character of the text match themselves. Empty for another kind.
SearchQuery searchquerybuilder(int kind, const QString& text, int findctrl);
// The same as the search runs it on the database: a text to be found inside or at the start of a
// column is first looked up in the table's substring index where the database holds one, and the
// same tests then run on the rows the index proposes (a superset of the hits) in place of every
// row, so that the hits and their order are those of the statement above.
SearchQuery searchquerybuilder(platform::Database& db, int kind, const QString& text, int findctrl);

// How a caller of the record existence check wants a duplicate reported.
enum class ExistenceCheck : int {
    Report = 0,  // the duplicate message, or during a bulk operation the import state
    Update = 1,  // silent: the save's check
    Silent = 2,  // silent: statements from the scripting interface and the IP share
};
// Whether the table holds a row with that ID (compared by the back end's equality, the ID unchanged);
// a query that cannot be run answers no, with why. The duplicate message of ExistenceCheck::Report
// comes with a yes.
databaseutils::Presence recordalreadyexists(QStringView table, const QString& id, ExistenceCheck mode);

// Blanks a record page: 4 the item page, 6 the user page, 5 the location page; any other code nothing.
void clearscreen(int code);
// A column that this program's own operation wrote to a record and put on the record's page as it
// wrote it (a location move): the page's copy of the record takes it as loaded, so that a later
// save neither writes it again nor takes it for another client's change. Nothing when the page
// holds the copy of another record.
void keepWritten(RecordKind kind, const QString& id, int column, const QString& text);
// The page put a column's text in another form of its own (the capitals put on when the cursor
// leaves a field): where the page showed the column as it loaded or last wrote it, that is no
// change of the operator's, so a later save neither writes it nor asks about it.
void reshown(RecordKind kind, int column, const QString& before, const QString& now);
// Saves the item on screen, then adds it again under the next generated item ID as a new item in
// stock, not out, at no location.
platform::Status cloneitemonscreen();

}  // namespace ambrel::datastore
