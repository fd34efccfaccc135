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
// up by the mark that their own transaction wrote (WriteMarks.h), told truly (written, in the log
// with the record to be completed, not written, or not known yet), and, where the database cannot
// be reached yet, kept in the application folder (UnsettledWrites.h) until the next start or the
// next write of their kind looks them up. The kinds differ by a row each (writeKind).
namespace ambrel::datastore {

enum class LostAnswerFound {
    Written,    // every record of it
    InLogOnly,  // the log, not yet its record: the next of its kind completes it
    // The log; whether its record was reached cannot be read (its record's table of marks was made
    // again), so it is never completed on a guess.
    RecordNotShown,
    NotWritten,  // nothing of it
    // Nothing shows whether it was written: it has no mark (kept by an earlier version, which wrote
    // none, or written where the table of marks is missing), and no pending row that tells.
    NotShown,
};

struct WriteKindRow {
    WriteKind kind;
    // Whose next attempt looks it up, as the operator is told: "booking", "location move".
    QString next;
    // Its writes take the row that numbers the pending rows first (PendingItems::queue), and so
    // does a look-up of it in transactions of its own, so that its locks come in the same order.
    bool queued = false;
    // The database and the table of its marks.
    const QString* markDatabase = nullptr;
    QString marks;
    // Its writes leave a pending row in the log and a mark on their record, in this database
    // (PendingItems.h): a booking's, or a record change's.
    const QString* recordDatabase = nullptr;
    bool change = false;
    // Right after the loss, what it left between its two commits is completed before it is looked
    // up (PendingItems::complete), so that what the look-up finds is whole.
    bool completedBeforeLookUp = false;
    // What comes before "record" in "its ... record was brought up to date": the item title for a
    // booking.
    const QString* recordTitle = nullptr;
};
const WriteKindRow& writeKind(WriteKind kind);

using LookedUp = QList<std::pair<LostWrite, LostAnswerFound>>;

// What became of it, read within `work`, which holds the database of its marks and, for a kind
// with pending rows, the log and its record's database. Its mark is read locked, so that the
// transaction that the lost connection left has ended first. Nothing when it cannot be read (the
// failure is `work`'s).
std::optional<LostAnswerFound> lookUpLostWrite(Transactions& work, const LostWrite& lost);
// The same in transactions of its own, right after the loss or at its retry; what was completed on
// the way is told in `completed`. Nothing when the database cannot be reached yet.
std::optional<LostAnswerFound> lookUpLostWrite(const LostWrite& lost, platform::Status& completed);

// What the operator reads when the answer was lost: what was found, or that it is not known until
// the next of its kind looks it up.
QString lostWriteText(const LostWrite& lost, std::optional<LostAnswerFound> found);
// What the operator reads of one kept until then and looked up.
QString lookedUpText(const LostWrite& lost, LostAnswerFound found);

// What a writer tells right after the loss: looked up at once in transactions of its own (what was
// completed on the way is told in `completed`), or kept for the next start or write of its kind
// when it cannot be yet (`kept` says why it could not be kept).
struct LostAnswerTold {
    std::optional<LostAnswerFound> found;
    QString text;
    platform::Status kept = platform::Status::success();
};
LostAnswerTold lookUpAtOnce(const LostWrite& lost, platform::Status& completed);

// What the operator is told of a removal whose answer was lost (a reservation cancelled, a part
// taken off a kit): looked up at once, and, as removing again does no harm (`again` says so), not
// kept when it cannot be yet; `cause` is the back end's words for the loss.
platform::Status lostRemoval(const LostWrite& lost, const QString& again, const QString& cause);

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
// The marks that the writes kept for the databases in force wait for, the ones kept for a retry
// among them, and those of the writes whose promise this desk could not keep; nothing where the
// kept writes cannot be read, so that no mark goes that one of them may wait for.
std::optional<QStringList> marksWaitedFor();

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
