#pragma once

#include <QString>
#include <QVariantList>

// A write whose commit the database never answered: the connection went away after the commit was
// sent, so whether the database applied it is not known. Every writer keeps the same record of it,
// whatever it wrote (a booking, a reservation, a location move, a change of a balance, a stock
// write, a kit's link, a sale's transaction record): the rows that tell whether it was written,
// found again by what it wrote. Its kind says how it is looked up (LostAnswers.h).
namespace ambrel::datastore {

enum class WriteKind {
    Booking,      // the log row, its pending row in pendingitems and its mark in bookeditems
    Reservation,  // the reservelist row
    Move,         // the loclist row, its pending row in pendingchanges and its mark in changeditems
    Balance,      // the depositlist row, its pending row in pendingchanges and its mark in changedusers
    Stock,        // the units of an item, with its mark in stockmarks
    Link,         // the complist row
    Record,       // a sale's transdata row
};

struct LostWrite {
    WriteKind kind = WriteKind::Booking;
    // PendingItems::databasesInForce() when it was lost: it is looked up on those databases only.
    QString databases;
    // Its own: the token of its pending row and mark where it wrote them, else one given to it.
    QString token;
    // As the operator is told of it: "The booking of W36 OUT to U1", "The count of 4 added to S2".
    QString what;
    // A booking's transaction number; empty for none.
    QString number;
    // The database of the rows below.
    QString database;
    // The select that finds the row it wrote, and the values bound (a booking's log row: its moment,
    // item, user, status and number). Empty where only its mark tells.
    QString journal;
    QVariantList journalValues;
    // Where its kind does not queue on the numbering row (PendingItems::queue): a select of a row
    // that its transaction held, read locked first, so that the transaction that the lost
    // connection left has ended. Empty: the journal row is read so.
    QString held;
    QVariantList heldValues;
    // What a retry of the very same write carries (a handheld line's time stamp, a count file's
    // entry): a write found written is kept for it, so that the retry is not applied a second time.
    // Empty where no retry carries it.
    QString retry;
};

}  // namespace ambrel::datastore
