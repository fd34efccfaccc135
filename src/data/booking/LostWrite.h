#pragma once

#include <QString>

// A write whose commit the database never answered: the connection went away after the commit was
// sent, so whether the database applied it is not known. Every writer keeps the same record of it,
// whatever it wrote (a booking, a reservation, a location move, a change of a balance, a stock
// write, a kit's link, a sale's transaction record): the mark that its own transaction wrote, by
// which alone it is found. Its kind says how it is looked up (LostAnswers.h).
namespace ambrel::datastore {

enum class WriteKind {
    Booking,      // its mark in logmarks, its pending row in pendingitems and its mark in changeditems
    Reservation,  // its mark in logmarks (a reservation, or the removal of one)
    Move,         // its mark in logmarks, its pending row in pendingchanges and its mark in changeditems
    Balance,      // its mark in logmarks, its pending row in pendingchanges and its mark in changedusers
    Stock,        // the units of an item, kept by an earlier version, with its mark in stockmarks
    StockRun,     // an entry of a count or kit file's run (stock/FileRun.h), with its mark in stockentries
    Link,         // its mark in logmarks (a link of a part, or its removal)
    Record,       // its mark in logmarks (a sale's transdata row)
};

struct LostWrite {
    WriteKind kind = WriteKind::Booking;
    // PendingItems::databasesInForce() when it was lost: it is looked up on those databases only.
    QString databases;
    // The token of its pending row and of its record's mark, where it wrote them (a booking, a move,
    // a change of a balance); else its mark.
    QString token;
    // Its row in its kind's table of marks (WriteMarks.h), written in its own transaction: there,
    // once the transaction that the lost connection left has ended, it was written; not there, it
    // was not. Empty for one that an earlier version kept, which wrote none (and for a write on a
    // database without the table, which is never kept).
    QString mark;
    // As the operator is told of it: "The booking of W36 OUT to U1", "The count of 4 added to S2".
    QString what;
    // A booking's transaction number; empty for none.
    QString number;
    // What a retry of the very same write carries (a handheld line's time stamp, a count file's
    // entry): a write found written is kept for it, so that the retry is not applied a second time.
    // Empty where no retry carries it.
    QString retry;
    // A stock run's entry: the run whose record holds its mark. Where that record is gone (a month
    // after the run began), nothing shows any longer whether it was written.
    QString run;
};

}  // namespace ambrel::datastore
