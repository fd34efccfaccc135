#pragma once

#include "data/Transactions.h"
#include "data/booking/Booking.h"
#include "platform/Money.h"

#include <QString>
#include <QVariantList>

#include <functional>
#include <optional>

// A change of one record that goes with a journal row of the log database, written as a booking
// is: the log's transaction holds the journal row and the change (a row of pendingchanges) and is
// committed first, the record's own transaction holds the change and its mark. A change that the
// record's database never took (a crash or a lost connection between the two commits) is made again
// on the record as it then stands by the next operation that completes interrupted ones
// (PendingItems::complete). Every such change takes one road (changeRecord); its kinds differ by a
// row each.
namespace ambrel::datastore {

struct RecordChange {
    enum class Kind {
        Location,  // an item's location (Set An Items Location), with its loclist row
        Balance,   // a user's money-box balance, with its depositlist row
    };
    Kind kind = Kind::Location;
    QString recordId;  // the item moved, or the user whose balance changes
    // A move: the location ID, and with the setting copyloc the text for the item's column 2.
    QString location;
    std::optional<QString> column2;
    // A balance: what is added to it (below 0 for a withdrawal).
    platform::Money amount;

    // As the operator is told of it: "The move of Item F1 to LOC1", "The deposit of 10.00 for U3",
    // "The withdrawal of 10.00 from U3".
    QString text() const;
    // What a pending row keeps in its kind column ("LOC", "BAL"): a booking's is "OUT" or "IN".
    QString kindText() const;
    // The JSON object that a pending row keeps of it.
    QString toJson() const;
    // The change of a pending row of that kind; nothing for a row of a booking or one that cannot be
    // read.
    static std::optional<RecordChange> fromRow(const QString& kindText, const QString& recordId, const QString& json);

    // The database of the record.
    const QString& database() const;
    // Its own statements on the record, within `work`: the record is read locked and the change
    // made on what it holds now. False when the record is not there (or a statement failed: the
    // failure is `work`'s).
    bool apply(Transactions& work) const;
};

// A change as its operation asks for it.
struct ChangeAsked {
    RecordChange change;
    // The values of its journal row, as its kind's row inserts them.
    QVariantList journalRow;
    // What the operator reads when nothing could be changed: "The item F1 could not be moved."
    QString notDone;
    // Decided on the record's column as it is held until the change commits: a stop (a refusal, or
    // success where there is nothing to change), or nothing to go ahead.
    std::function<std::optional<platform::Status>(const QString& held)> decide;
};

struct ChangeDone {
    CheckOutcome outcome;
    // The column as the change found it held; nothing where the record was not read.
    std::optional<QString> held;
    bool written = false;
    // Written, although the commit's answer was lost: the outcome tells so.
    bool answerLost = false;
};

// The one road of a change with its journal row: interrupted changes of the record's database
// completed and those of this desk whose answer was lost looked up (both told first), the record
// read locked and decided on, the journal row, the pending row and the change written, and a
// commit whose answer is lost looked up at once, or kept for the next change of its kind.
ChangeDone changeRecord(const ChangeAsked& asked);

}  // namespace ambrel::datastore
