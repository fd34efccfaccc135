#pragma once

#include "data/Transactions.h"
#include "platform/Money.h"

#include <QString>

#include <optional>

// A change of one record that goes with a journal row of the log database, written as a booking
// is: the log's transaction holds the journal row and the change (a row of pendingitems) and is
// committed first, the record's own transaction holds the change and its mark. A change that the
// record's database never took (a crash or a lost connection between the two commits) is made again
// on the record as it then stands by the next operation that completes interrupted ones
// (PendingItems::complete).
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
    // What pendingitems keeps in its direction column ("LOC", "BAL"): a booking's is "OUT" or "IN".
    QString kindText() const;
    // The JSON object that pendingitems keeps of it.
    QString toJson() const;
    // The change of a pending row of that kind; nothing for a row of a booking or one that cannot be
    // read.
    static std::optional<RecordChange> fromRow(const QString& kindText, const QString& recordId, const QString& json);

    // The database of the record, and the table of marks there.
    const QString& database() const;
    QString markTable() const;
    // Its own statements on the record, within `work`: the record is read locked and the change
    // made on what it holds now. False when the record is not there (or a statement failed: the
    // failure is `work`'s).
    bool apply(Transactions& work) const;
};

// The table of marks of a database: the changes of its records that are committed. Empty for a
// database that keeps none.
QString markTableOf(const QString& database);

}  // namespace ambrel::datastore
