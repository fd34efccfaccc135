#pragma once

#include "data/Transactions.h"
#include "data/booking/Booking.h"
#include "data/booking/BookingRecords.h"
#include "platform/Result.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace ambrel::datastore {

struct RecordChange;
struct PendingRow;

// The log database keeps, in the transaction of each booking's log row, the item's booking columns
// before and after the booking (table pendingitems, numbered in the order written); the items
// database keeps, in the transaction of the item's update, that the booking reached the item
// (table bookeditems). The item's own database is committed after the log's, so a crash between
// the two commits leaves a logged booking that bookeditems does not name: the next settle makes
// the booking's own change on the item as it now stands and tells which booking it completed.
// Rows of bookings that reached their item go with the next booking, so both tables hold a row or
// two. Nothing of this is kept in memory: what the tables say is all there is. One row of
// pendingitems, whose booking is "sequence", holds the last number given to a pending row.
// A booking of this version marks its item in changeditems too, and its pending row names that
// table's witness (below): an earlier version removes every row of bookeditems that no pending row
// names, so that bookeditems can keep no witness, and a booking whose bookeditems was made again
// is still found to have reached its item.
// Record changes that go with a journal row (RecordChange.h: a location move, a balance) are kept
// the same way in tables of their own, where no earlier version reads them as bookings: the change
// in pendingchanges, numbered from the same row, its mark in changeditems or changedusers, which
// also hold a row of their own (a witness) that each change names, so that a table of marks that
// lost its rows is never taken for one in which the mark is missing. An operation completes those
// of the databases it holds. (The changes that an earlier version kept in pendingitems, marked in
// bookeditems and bookedusers, are completed where they are.)
class PendingItems {
public:
    // Whether the tables are there to use. Those that are missing are made in databases of an
    // earlier version or of this one; a database of a later version, or whose version cannot be
    // read, is left as it is.
    static bool prepare();
    // The same in transactions of their own, when anything is pending (the start-up, before any
    // page shows an item): the notes tell which bookings were completed and which could not be.
    // Nothing is completed that cannot be shown not to have reached its record.
    [[nodiscard]] static platform::Status settle();
    // Whether settle() completed the write of the token in this program's run, or found that it
    // cannot be shown, and told the operator so: a look-up of it has nothing to add.
    static bool toldBySettle(const QString& token);
    // Forgets which databases are known to have the tables, and what settle() told (tests that
    // change databases, or start again).
    static void reset();
    // The log and items databases as the connection settings name them now.
    static QString databasesInForce();

    // Within the transactions of one booking (the log and the items).
    explicit PendingItems(Transactions& work) : work_(work) {}
    // First in an operation's transactions: takes the row that numbers the pending rows, which holds
    // every other desk's booking until this one commits, so that the bookings of all desks run one
    // after another (their locks never wait for each other in opposite orders) and no two pending
    // rows share a number. A row that is missing is made here, under the lock. False when it could
    // not be taken (the failure is the transactions').
    [[nodiscard]] bool queue();
    // queue(), then completes the logged bookings and changes that did not reach their record, and
    // removes the rows of those that did. The notes tell which were completed, all but those whose
    // tokens are `untold` (whose answer was lost: their writer tells of them).
    [[nodiscard]] platform::Status complete(bool reportUnreadable = false, const QStringList& untold = {});
    // The booking's own rows: before and after in the log, reached in the items database.
    void record(const Booking& booking, const ItemBookingColumns& before, const ItemBookingColumns& after);
    // A record change's rows: the change in the log, reached in the record's database.
    void record(const RecordChange& change);
    // Where the write whose pending row holds `token` stands, read within the transactions (which
    // hold the log and its record's database): its pending row gone (the write completed, or one
    // transaction covered every database), its record reached, in the log only, or in the log with
    // no telling whether it reached its record (its table of marks is not the one it was written
    // beside: the mark may have gone with the table's rows). The marks are read locked, so that a
    // transaction that wrote one has ended first. Nothing when it cannot be read (the failure is the
    // transactions').
    enum class Standing { Gone, Reached, InLogOnly, NotShown };
    std::optional<Standing> standing(const QString& token, bool change);
    // Whether complete() brought this item up to date.
    bool repaired(const QString& itemId) const;
    // The token of the booking's own rows; empty when record() wrote none.
    const QString& token() const { return token_; }

private:
    void number();
    static QString unreadable(const PendingRow& row);
    // Whether it was made now; nothing when a statement failed (the failure is the transactions').
    std::optional<bool> completeBooking(const PendingRow& row);
    std::optional<bool> completeChange(const PendingRow& row);
    // Whether its mark is there, read locked.
    std::optional<bool> marked(const PendingRow& row);
    // Its marks written, in every table of marks that it is looked for in.
    void mark(const PendingRow& row);
    void forget(const PendingRow& row);

    Transactions& work_;
    // The tokens of the writes that complete() told of, completed or not shown.
    QStringList told_;
    qint64 lastSequence_ = 0;
    bool numbered_ = false;  // the numbering row is there
    QStringList repaired_;
    QString token_;
};

// Whether tables that a database lacks may be made in it: it is of this version or an earlier one
// (the schema version kept for `part`, "items", "users" or "log", could be read and is not higher).
bool mayMakeTables(const QString& database, const QString& part);

// The largest whole number that a column of the rows read starts with (the pending rows' numbers,
// the transaction numbers' bodies); nothing without a row. Closes the rows.
std::optional<qint64> largestNumber(platform::RecordSet& records, QStringView column);

}  // namespace ambrel::datastore
