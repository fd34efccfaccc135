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
// Record changes that go with a journal row (RecordChange.h: a location move, a balance) are kept
// the same way, their marks in their record's database; an operation completes those of the
// databases it holds.
class PendingItems {
public:
    // Makes the tables in databases of an earlier version; false where there are none to use.
    static bool prepare();
    // The same in transactions of their own, when anything is pending (the start-up, before any
    // page shows an item): the notes tell which bookings were completed and which could not be.
    [[nodiscard]] static platform::Status settle();
    // Forgets which databases are known to have the tables (tests that change databases).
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
    // queue(), then completes the logged bookings that did not reach their item, and removes the
    // rows of those that did. The notes tell which bookings were completed, all but those whose
    // tokens are `untold` (whose answer was lost: their writer tells of them).
    [[nodiscard]] platform::Status complete(bool reportUnreadable = false, const QStringList& untold = {});
    // The booking's own rows: before and after in the log, reached in the items database.
    void record(const Booking& booking, const ItemBookingColumns& before, const ItemBookingColumns& after);
    // A record change's rows: the change in the log, reached in the record's database.
    void record(const RecordChange& change);
    // Whether complete() brought this item up to date.
    bool repaired(const QString& itemId) const;
    // The token of the booking's own rows; empty when record() wrote none.
    const QString& token() const { return token_; }

private:
    void writeRow(const QString& recordId, const QString& userId, const QString& kind, const QString& before,
                  const QString& after, const QString& database);
    static QString unreadable(const PendingRow& row);
    // Whether it was made now; nothing when a statement failed (the failure is the transactions').
    std::optional<bool> completeBooking(const PendingRow& row);
    std::optional<bool> completeChange(const PendingRow& row);
    // Whether its mark is there, read locked.
    std::optional<bool> marked(const PendingRow& row);

    Transactions& work_;
    qint64 lastSequence_ = 0;
    bool numbered_ = false;  // the numbering row is there
    QStringList repaired_;
    QString token_;
};

// The largest whole number that a column of the rows read starts with (the pending rows' numbers,
// the transaction numbers' bodies); nothing without a row. Closes the rows.
std::optional<qint64> largestNumber(platform::RecordSet& records, QStringView column);

}  // namespace ambrel::datastore
