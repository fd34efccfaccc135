#pragma once

#include "data/Transactions.h"
#include "data/booking/LostWrite.h"
#include "platform/Result.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

// Writes whose commit the database never answered (LostWrite.h), one road for every kind: looked
// up by what they wrote, told truly (written, in the log with the record to be completed, not
// written, or not known yet), and, where the database cannot be reached yet, kept in the
// application folder (UnsettledWrites.h) until the next start or the next write of their kind
// looks them up. The kinds differ by a row each (writeKind).
namespace ambrel::datastore {

enum class LostAnswerFound {
    Written,     // every record of it
    InLogOnly,   // the log, not yet its record: the next of its kind completes it
    NotWritten,  // nothing of it
};

struct WriteKindRow {
    WriteKind kind;
    // Whose next attempt looks it up, as the operator is told: "booking", "location move".
    QString next;
    // Its writes take the row that numbers the pending rows first (PendingItems::queue), and so
    // does its look-up, so that the transaction that the lost connection left has ended; a write
    // of another kind is found after a locked read of the row it held.
    bool queued = false;
    // The log's table of its pending rows and that table's token column, and the database, table
    // and column of its marks, where it keeps them.
    QString pending;
    QString pendingColumn;
    const QString* markDatabase = nullptr;
    QString marks;
    QString markColumn;
    // Right after the loss, what it left between its two commits is completed first
    // (PendingItems::complete), so that what the look-up finds is whole.
    bool completedAtOnce = false;
    // What comes before "record" in "its ... record was brought up to date": the item title for a
    // booking.
    const QString* recordTitle = nullptr;
};
const WriteKindRow& writeKind(WriteKind kind);

using LookedUp = QList<std::pair<LostWrite, LostAnswerFound>>;

// What became of it, read within `work`, which holds the log and the database of its marks (or the
// database of its rows, for a kind that does not queue), with the numbering row taken where its
// kind queues. Nothing when it cannot be read (the failure is `work`'s).
std::optional<LostAnswerFound> lookUpLostWrite(Transactions& work, const LostWrite& lost);
// The same in transactions of its own, right after the loss or at its retry; what was completed on
// the way is told in `completed`. Nothing when the database cannot be reached yet.
std::optional<LostAnswerFound> lookUpLostWrite(const LostWrite& lost, platform::Status& completed);

// What the operator reads when the answer was lost: what was found, or that it is not known until
// the next of its kind looks it up.
QString lostWriteText(const LostWrite& lost, std::optional<LostAnswerFound> found);
// What the operator reads of one kept until then and looked up.
QString lookedUpText(const LostWrite& lost, LostAnswerFound found);

// Kept for the next start or write of its kind; the failure says why it could not be kept.
[[nodiscard]] platform::Status rememberLostWrite(const LostWrite& lost);
// The writes of the kind kept for the databases in force, looked up within the transactions of an
// operation of the kind (as lookUpLostWrite's first form), one after the other until one cannot be
// read; each goes into `looked` with what it came to, and is told. They stay kept until
// settleLookedUp() says that what was found holds.
platform::Status lookUpRememberedWrites(Transactions& work, WriteKind kind, LookedUp& looked);
// Those of a kind that does not queue, each in transactions of its own, settled at once.
platform::Status lookUpRememberedWrites(WriteKind kind, LookedUp& looked);
// What the look-ups found holds (the transactions that found it are committed): each goes, but
// one found written that a retry may still carry, which is kept for that retry.
[[nodiscard]] platform::Status settleLookedUp(const LookedUp& looked);
// At a start: every write kept for the databases in force looked up, each in transactions of its
// own, told and settled.
[[nodiscard]] platform::Status settleRememberedWrites();

// The write of the kind kept for the databases in force that a retry carrying `retry` tries again.
std::optional<LostWrite> keptForRetry(WriteKind kind, const QString& retry);
// What became of the write that a retry carries: found written before, or looked up now (as
// lookUpLostWrite's second form); once found, it is no longer kept. Nothing when it cannot be
// looked up yet.
std::optional<LostAnswerFound> lookUpRetried(const LostWrite& lost, platform::Status& completed);
// The tokens of the writes of the kind kept for the databases in force, whose completion their
// look-up tells (PendingItems::complete).
QStringList rememberedTokens(WriteKind kind);

// A token of this desk for a write or a mark: the desk's prefix (UnsettledWrites::deskMark) and 31
// hexadecimal digits, 40 characters.
QString newWriteToken();

// The words of a write whose commit the database never answered: written, not written, or not
// known until the next `next` ("booking", "count") looks it up; and of one looked up later.
QString lostWriteText(const QString& what, std::optional<bool> written, const QString& next);
QString lookedUpWriteText(const QString& what, bool written);
// The words of one whose promise this desk could not keep (UnsettledWrites::unkept): what to look at
// instead ("the item's units in stock").
QString unkeptWriteText(const QString& what, const QString& lookAt);

// Forgets every write kept (tests that start over).
void forgetLostAnswers();

}  // namespace ambrel::datastore
