#pragma once

#include "data/booking/BookingRequest.h"
#include "platform/Result.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The handheld batches: the reader window's scans booked out or in through the booking engine, one
// despatch batch per user (ui::ReaderBatch::batchbooking), and time-stamped scans booked with the
// date and time of each scan (ui::ReaderBatch::timedbatchprocess).
namespace ambrel::stock {

struct BatchOptions {
    bool bookOut = true;
    // The user of the first batch: the one picked, the first line's or "0000".
    QString firstUser;
    // The first line handled (0-based): 1 when the first line named the user.
    qsizetype firstLine = 0;
    // The discount box's percentage, for every book-out; nothing leaves each item its own.
    std::optional<QString> discount;
    // The window's due-back date, when its row is shown and filled; else each item's own.
    QString dueBack;
};

// What the caller does around the engine.
struct BatchSteps {
    datastore::BookingDecisions decisions;
    // Ends the despatch batch of the user under the transaction number its lines were booked with:
    // its documents, then the next transaction number.
    std::function<void(const QString& userId, const QString& number)> endBatch;
    // The date and time of the time-stamped line about to be booked (the reader window's gbdate
    // and gbtime).
    std::function<void(const QString& date, const QString& time)> stamp;
    // Whether to book on when the batch's journal cannot be written (asked before the first booking,
    // or at the first line it cannot note): the same batch run again after a failure would then book
    // lines twice. Nothing given, or No: the batch stops there, declined.
    platform::Decide withoutJournal;
};

struct BatchRefusal {
    qsizetype line = 0;  // from 1
    QString id;
    QString text;
};

struct BatchReport {
    int booked = 0;
    // Lines skipped because an earlier run of the same batch booked them.
    int alreadyBooked = 0;
    QList<BatchRefusal> refusals;
    // IDs that are not on file, each once, in the order met: the users' scans were booked to
    // "0000" ("No User"), the items' were not booked (book-out) or booked without a record.
    QStringList unknownUsers;
    QStringList unknownItems;
    // The line at which a failure stopped the batch (from 1), and the failure; Code::Declined when
    // the caller chose not to book without the journal.
    qsizetype failedLine = 0;
    platform::Status failure = platform::Status::success();
    // A journal that a batch run to its end could not remove: the same scans booked again would be
    // taken for booked already.
    platform::Status journalLeft = platform::Status::success();
    // False once the caller chose to book on without the journal: a run of the same batch after a
    // failure then books its lines again.
    bool journalKept = true;

    bool stopped() const { return failedLine > 0; }
};

// The scans booked out or in as `options` says, one despatch batch per user.
BatchReport runBatchBooking(const QStringList& lines, const BatchOptions& options, const BatchSteps& steps);

// The time-stamped scans: kind 1 takes the user from the first line, any other kind starts
// with "0000". `stamped`: the bookings take each line's date and time (the window is the import
// screen); otherwise they carry the moment they are written.
BatchReport runTimedBatch(const QStringList& lines, int kind, bool stamped, const BatchSteps& steps);

// The ID that a scan line names: its third field when it has more than one, else the whole line.
QString scannedId(const QString& line);

}  // namespace ambrel::stock
