/*
 * Finds out whether a write was made when the connection broke before the database answered, and
 * words the result for the operator. A write is looked up by its mark, a row committed together
 * with it, and for kinds that also change a record by the standing of its pending row. What cannot
 * be looked up at once goes into the list of UnsettledWrites, which later calls read, look up and
 * settle. The table of kinds steers which databases are opened, which marks are read and whether
 * pending rows are completed first. A write leaves the list before its mark is given up, since a
 * missing mark reads as not written.
 */
#include "data/booking/LostAnswers.h"

#include "core/Init.h"
#include "data/Gateway.h"
#include "data/booking/PendingItems.h"
#include "data/booking/UnsettledWrites.h"
#include "data/booking/WriteMarks.h"
#include "platform/Application.h"

#include <QHash>
#include <QUuid>

#include <algorithm>
#include <array>
#include <utility>

namespace ambrel::datastore {

namespace {

using databaseutils::firstRow;

// Ends in a full stop on which the callers rely: some texts go on with a new sentence after it,
// and unkeptWriteText cuts off its last character to go on with a comma.
const QString kAnswerLost = QStringLiteral("the connection to the database was lost before the database answered.");
const QString kCheck = QStringLiteral("check the records against the log before trying it again.");
const QString kNotCompleted = QStringLiteral("It is not completed on a guess: check the record against the log.");

// The table is built once, at the first call, but database names and the title are held as
// pointers, so that each look-up uses their value of the moment. A row with a record database
// stands for a write in two parts, one in the log and one on the record; for the others the mark
// alone decides.
const std::array<WriteKindRow, 8>& kinds() {
    // The size is the number of rows: one row more does not compile, while a greater size without
    // a row would leave an empty one with null pointers.
    static const std::array<WriteKindRow, 8> rows{{
        {.kind = WriteKind::Booking,
         .next = QStringLiteral("booking"),
         .queued = true,
         .markDatabase = &init::logbase,
         .marks = logMarksTable(),
         .recordDatabase = &init::itemsbase,
         .recordTitle = &init::data1title},
        {.kind = WriteKind::Reservation,
         .next = QStringLiteral("reservation"),
         .queued = true,
         .markDatabase = &init::logbase,
         .marks = logMarksTable()},
        {.kind = WriteKind::Move,
         .next = QStringLiteral("location move"),
         .queued = true,
         .markDatabase = &init::logbase,
         .marks = logMarksTable(),
         .recordDatabase = &init::itemsbase,
         .change = true,
         .completedBeforeLookUp = true},
        {.kind = WriteKind::Balance,
         .next = QStringLiteral("change of a balance"),
         .queued = true,
         .markDatabase = &init::logbase,
         .marks = logMarksTable(),
         .recordDatabase = &init::userbase,
         .change = true,
         .completedBeforeLookUp = true},
        {.kind = WriteKind::Stock,
         .next = QStringLiteral("stock count or kit check"),
         .markDatabase = &init::itemsbase,
         .marks = QStringLiteral("stockmarks")},
        {.kind = WriteKind::StockRun,
         .next = QStringLiteral("stock count or kit check"),
         .markDatabase = &init::itemsbase,
         .marks = QStringLiteral("stockentries")},
        {.kind = WriteKind::Link,
         .next = QStringLiteral("link of a part"),
         .markDatabase = &init::logbase,
         .marks = logMarksTable()},
        {.kind = WriteKind::Record,
         .next = QStringLiteral("finish of a sale"),
         .markDatabase = &init::logbase,
         .marks = logMarksTable()},
    }};
    return rows;
}

// What the operator looks at to tell whether a write of the kind was made.
QString lookAtText(WriteKind kind) {
    switch (kind) {
        case WriteKind::Booking:
            return QStringLiteral("the log and the item's record");
        case WriteKind::Reservation:
            return QStringLiteral("the item's reservations");
        case WriteKind::Move:
            return QStringLiteral("the item's location");
        case WriteKind::Balance:
            return QStringLiteral("the user's balance");
        case WriteKind::Stock:
        case WriteKind::StockRun:
            return QStringLiteral("the item's units in stock");
        case WriteKind::Link:
            return QStringLiteral("the kit's parts");
        case WriteKind::Record:
            return QStringLiteral("the sale's transaction record");
    }
    // Reached only by a value outside the cases. There is no default label, so that a compiler
    // that warns of unhandled enumerators can point to a kind added without its text.
    return QStringLiteral("its records");
}

// With "Booking" as `what` and "12" as number this gives "Booking under number 12"; without a
// number, just "Booking".
QString numbered(const LostWrite& lost) {
    return lost.number.isEmpty() ? lost.what : lost.what + QStringLiteral(" under number ") + lost.number;
}

QString recordWords(const WriteKindRow& row) {
    return row.recordTitle != nullptr ? *row.recordTitle + QStringLiteral(" record") : QStringLiteral("record");
}

// The databases that its look-up holds.
QStringList databasesOf(const LostWrite& lost) {
    // The mark's database comes first. A kind with a record also needs the log, for its pending
    // row, and the record's own database.
    const WriteKindRow& row = writeKind(lost.kind);
    QStringList databases{*row.markDatabase};
    if (row.recordDatabase != nullptr) {
        // In the table above such kinds keep their marks in the log, which is then in the list
        // already; the test matters for a kind with a record whose marks lie elsewhere.
        if (!databases.contains(init::logbase)) databases.append(init::logbase);
        databases.append(*row.recordDatabase);
    }
    return databases;
}

// The mark of one that an earlier version kept: its stock mark was its token.
QString markOf(const LostWrite& lost) {
    // For other kinds an empty mark stays empty, and the look-up takes that as having no mark to
    // search for.
    return lost.mark.isEmpty() && lost.kind == WriteKind::Stock ? lost.token : lost.mark;
}

// A list that cannot be read counts as empty, so that callers simply loop over nothing; the
// failure shows only in `told`.
QList<KeptWrite> keptWrites(platform::Status& told) {
    platform::Result<QList<KeptWrite>> kept = UnsettledWrites::read();
    told.note(kept.status());
    return kept ? *kept : QList<KeptWrite>();
}

// Nothing waits for its mark any longer: a log mark goes with the next marked write, a stock mark
// with the next count's run.
void settleMark(const LostWrite& lost) {
    if (writeKind(lost.kind).marks == logMarksTable()) markSettled(lost.mark);
}

// Leaves out a write already found written, which stays listed only for a retry, and one made
// while other databases were set: its mark is not in the present ones, and it would wrongly be
// told as not written.
bool inForce(const KeptWrite& kept, const QString& databases) {
    return !kept.foundWritten && kept.write.databases == databases;
}

}  // namespace

const WriteKindRow& writeKind(WriteKind kind) {
    for (const WriteKindRow& row : kinds()) {
        if (row.kind == kind) return row;
    }
    // A kind without a row gets Booking's. A new kind therefore needs its own row, or its marks
    // are searched for in the log and its record among the items.
    return kinds().front();
}

// Needs `work` to have begun on the databases that databasesOf names. No value means that a read
// failed and the write must be asked about again later; NotShown is an answer, that nothing is
// left to show it.
std::optional<LostAnswerFound> lookUpLostWrite(Transactions& work, const LostWrite& lost) {
    const WriteKindRow& row = writeKind(lost.kind);
    const QString mark = markOf(lost);
    if (!mark.isEmpty()) {
        // Read locked: a mark that the lost connection's transaction wrote holds the read until
        // that transaction has ended, committed or rolled back.
        const auto found = firstRow(work.selectForUpdate(
            *row.markDatabase, QStringLiteral("select mark from %1 where mark = ?").arg(row.marks), {mark}));
        // A failed read says nothing about the write, unlike a read that succeeds and returns no
        // row.
        if (!found) return std::nullopt;
        // In a kind of one part the mark and the write stand or fall together, so the mark settles
        // it. A kind with a record goes on to its pending row.
        if (found->found && row.recordDatabase == nullptr) return LostAnswerFound::Written;
        if (!found->found) {
            // Without a run the missing mark is proof enough. With one, the mark may have gone
            // together with the run, so the run's row has to be read before the write is called
            // not written.
            if (lost.run.isEmpty()) return LostAnswerFound::NotWritten;
            // Not there with its run: not written. Gone with its run's record: nothing shows it.
            const auto run = firstRow(
                work.select(*row.markDatabase, QStringLiteral("select run from stockruns where run = ?"), {lost.run}));
            if (!run) return std::nullopt;
            return run->found ? LostAnswerFound::NotWritten : LostAnswerFound::NotShown;
        }
    } else if (row.recordDatabase == nullptr) {
        return LostAnswerFound::NotShown;
    }
    // Its log part is there (or, without a mark, its pending row alone can show it).
    PendingItems pending(work);
    // Only Booking, Move and Balance get here, the kinds with a record database: either their mark
    // was found or they have none.
    const std::optional<PendingItems::Standing> standing = pending.standing(lost.token, row.change);
    if (!standing) return std::nullopt;
    switch (*standing) {
        case PendingItems::Standing::Gone:
            // Removed only by an operation that found it complete, or never written where one
            // transaction covers every database.
            return mark.isEmpty() ? LostAnswerFound::NotShown : LostAnswerFound::Written;
        case PendingItems::Standing::Reached:
            return LostAnswerFound::Written;
        case PendingItems::Standing::NotShown:
            // Not to be confused with NotShown: here the log part is there, and only the state of
            // the record is open.
            return LostAnswerFound::RecordNotShown;
        case PendingItems::Standing::InLogOnly:
            break;
    }
    return LostAnswerFound::InLogOnly;
}

// Does the look-up in transactions of its own. `completed` receives notes only when an answer is
// returned, so a caller that gets no value has nothing half done to report.
std::optional<LostAnswerFound> lookUpLostWrite(const LostWrite& lost, platform::Status& completed) {
    const WriteKindRow& row = writeKind(lost.kind);
    // Nothing of it could show it, wherever the database is.
    if (markOf(lost).isEmpty() && row.recordDatabase == nullptr) return LostAnswerFound::NotShown;
    Transactions work;
    if (!work.begin(databasesOf(lost))) return std::nullopt;
    PendingItems pending(work);
    platform::Status notes = platform::Status::success();
    // For a move or a balance the pending part is completed first, inside the same transactions,
    // so that the look-up below already sees the result. A booking or reservation only queues, and
    // the remaining kinds go straight to the look-up.
    if (row.completedBeforeLookUp) {
        notes = pending.complete(false, {lost.token});
    } else if (row.queued && !pending.queue()) {
        return std::nullopt;
    }
    const std::optional<LostAnswerFound> found = lookUpLostWrite(work, lost);
    if (!found) return std::nullopt;
    if (!row.completedBeforeLookUp) {
        // Only a look: what it finds stays as it is for the next of its kind to complete.
        work.rollback();
    } else if (work.commit() != Transactions::Committed::All) {
        // The answer may rest on the completion made above. If that was not committed everywhere,
        // the answer is dropped and the write stays unanswered.
        return std::nullopt;
    }
    // Held back until here, as before the commit the notes could tell of completions that were
    // then rolled back.
    completed.note(notes);
    return found;
}

// Words the answer for the operator whose write has just lost its connection; lookedUpText does
// the same for a write looked up later.
QString lostWriteText(const LostWrite& lost, std::optional<LostAnswerFound> found) {
    const WriteKindRow& row = writeKind(lost.kind);
    // Has to come before the general text at the end, which promises that the next write of the
    // kind looks this one up: that cannot hold for a write that is not kept.
    if (!found && UnsettledWrites::unkept(lost.token)) return unkeptWriteText(numbered(lost), lookAtText(lost.kind));
    if (found == LostAnswerFound::InLogOnly) {
        return numbered(lost) +
               QStringLiteral(" is in the log, but the connection to the database was lost before its ") +
               recordWords(row) + QStringLiteral(" was brought up to date. The next ") + row.next +
               QStringLiteral(" completes it.");
    }
    if (found == LostAnswerFound::RecordNotShown) {
        return numbered(lost) +
               QStringLiteral(
                   " is in the log, and may or may not be complete: the connection to the database was lost "
                   "before the database answered, and whether its ") +
               recordWords(row) + QStringLiteral(" was brought up to date cannot be read. ") + kNotCompleted;
    }
    // The number is left out, as nothing was written under it.
    if (found == LostAnswerFound::NotWritten) return lostWriteText(lost.what, false, QString());
    if (found == LostAnswerFound::NotShown) {
        return numbered(lost) + QStringLiteral(" may or may not have been written: ") + kAnswerLost +
               QStringLiteral(" Without its mark in the table ") + row.marks +
               QStringLiteral(" it cannot be looked up: ") + kCheck;
    }
    // Only Written and no answer are left here. Written becomes true; no answer stays without a
    // value and is the one case that uses `next`.
    return lostWriteText(numbered(lost), found ? std::optional(true) : std::nullopt, row.next);
}

QString lookedUpText(const LostWrite& lost, LostAnswerFound found) {
    if (found == LostAnswerFound::RecordNotShown) {
        return numbered(lost) +
               QStringLiteral(
                   ", whose answer was lost with the connection to the database, is in the log, and may or may not be "
                   "complete: whether its ") +
               recordWords(writeKind(lost.kind)) + QStringLiteral(" was brought up to date cannot be read. ") +
               kNotCompleted;
    }
    if (found == LostAnswerFound::InLogOnly) {
        return numbered(lost) +
               QStringLiteral(", whose answer was lost with the connection to the database, is in the log, but its ") +
               recordWords(writeKind(lost.kind)) + QStringLiteral(" could not be brought up to date yet.");
    }
    // Has to stand before the plain NotShown below, which would otherwise blame a missing mark,
    // although this write had one that went with its run.
    if (found == LostAnswerFound::NotShown && !lost.run.isEmpty()) {
        return numbered(lost) +
               QStringLiteral(
                   ", whose answer was lost with the connection to the database, cannot be looked up any more: "
                   "the run of its file is kept only for a month. Look at ") +
               lookAtText(lost.kind) + u'.';
    }
    if (found == LostAnswerFound::NotShown) {
        return numbered(lost) +
               QStringLiteral(
                   ", whose answer was lost with the connection to the database, cannot be looked up, as "
                   "it was kept without a mark of its own: ") +
               kCheck;
    }
    // The other outcomes have returned above, so false can only mean NotWritten here.
    return lookedUpWriteText(numbered(lost), found == LostAnswerFound::Written);
}

// Either answers now or puts the write on the list, never both. `kept` is set only where there was
// no answer and tells whether storing the write succeeded.
LostAnswerTold lookUpAtOnce(const LostWrite& lost, platform::Status& completed) {
    LostAnswerTold told{.found = lookUpLostWrite(lost, completed)};
    if (!told.found) {
        told.kept = rememberLostWrite(lost);
    } else if (*told.found != LostAnswerFound::NotWritten) {
        // A write that was not made has left no mark to give up.
        settleMark(lost);
    }
    // Comes after the attempt to keep the write, because the text depends on whether
    // UnsettledWrites could keep it.
    told.text = lostWriteText(lost, told.found);
    return told;
}

// Unlike lookUpAtOnce, this keeps nothing for later. Outcomes other than Written and NotWritten,
// and a look-up that fails, end in a failure that carries the caller's advice `again` and the
// cause.
platform::Status lostRemoval(const LostWrite& lost, const QString& again, const QString& cause) {
    platform::Status completed = platform::Status::success();
    const std::optional<LostAnswerFound> found = lookUpLostWrite(lost, completed);
    if (found == LostAnswerFound::Written) {
        settleMark(lost);
        return platform::Status::success().note(lostWriteText(lost.what, true, QString()));
    }
    if (found == LostAnswerFound::NotWritten)
        return platform::Status::failure(lostWriteText(lost.what, false, QString()));
    return platform::Status::failure(platform::withCause(
        lost.what + QStringLiteral(" may or may not have been written: ") + kAnswerLost + u' ' + again, cause));
}

// Does not check whether the token is listed already. A write remembered twice stands there twice,
// and settleLookedUp, which goes through the whole list, deals with both.
platform::Status rememberLostWrite(const LostWrite& lost) {
    return UnsettledWrites::update([&](QList<KeptWrite>& kept) { kept.append({.write = lost}); });
}

// Works inside the caller's transactions and leaves the list as it is: the answers are appended to
// `looked`, to be handed to settleLookedUp. Until that is done the same writes are found and told
// again.
platform::Status lookUpRememberedWrites(Transactions& work, WriteKind kind, LookedUp& looked) {
    platform::Status told = platform::Status::success();
    const QString databases = PendingItems::databasesInForce();
    for (const KeptWrite& kept : keptWrites(told)) {
        if (kept.write.kind != kind || !inForce(kept, databases)) continue;
        const std::optional<LostAnswerFound> found = lookUpLostWrite(work, kept.write);
        // Stops at the first write that cannot be looked up; the answers before it remain in
        // `looked`, and the rest wait.
        if (!found) break;
        told.note(lookedUpText(kept.write, *found));
        looked.append({kept.write, *found});
    }
    return told;
}

namespace {

// The kept writes that `which` takes, each looked up in transactions of its own until one cannot be
// looked up yet, told and settled.
platform::Status lookUpAndSettle(const std::function<bool(const LostWrite&)>& which, LookedUp& looked) {
    platform::Status told = platform::Status::success();
    const QString databases = PendingItems::databasesInForce();
    LookedUp found;
    for (const KeptWrite& kept : keptWrites(told)) {
        if (!inForce(kept, databases) || !which(kept.write)) continue;
        // Entered as Written without a look-up, so that settling takes it off the list, or flags
        // it if it has a retry, like one found now.
        if (PendingItems::toldBySettle(kept.write.token)) {
            // The start completed it, or found that nothing shows whether it reached its record, and
            // said so: it is told once.
            found.append({kept.write, LostAnswerFound::Written});
            continue;
        }
        platform::Status completed = platform::Status::success();
        const std::optional<LostAnswerFound> came = lookUpLostWrite(kept.write, completed);
        // What was found before this one is still settled below; this write and those after it
        // stay listed.
        if (!came) break;
        told.note(completed).note(lookedUpText(kept.write, *came));
        found.append({kept.write, *came});
    }
    told.note(settleLookedUp(found));
    // Handed on even if settling failed, since the answers hold all the same. The failure is in
    // `told`, and the writes remain listed.
    looked += found;
    return told;
}

}  // namespace

// Needs no transactions from the caller and settles by itself, unlike the overload that takes
// `work`.
platform::Status lookUpRememberedWrites(WriteKind kind, LookedUp& looked) {
    return lookUpAndSettle([kind](const LostWrite& lost) { return lost.kind == kind; }, looked);
}

// Takes answered writes off the list and then gives up their marks. An empty `looked` returns
// before the list is touched.
platform::Status settleLookedUp(const LookedUp& looked) {
    if (looked.isEmpty()) return platform::Status::success();
    QHash<QString, LostAnswerFound> found;
    // Matching goes by token, not by position, as the list may have changed since it was read for
    // the look-up.
    for (const auto& [lost, came] : looked) found.insert(lost.token, came);
    const platform::Status settled = UnsettledWrites::update([&](QList<KeptWrite>& kept) {
        // `n` moves on only when an entry stays. With A, B and C listed and B removed at 1, C
        // slides to 1 and is examined next.
        for (qsizetype n = 0; n < kept.size();) {
            KeptWrite& write = kept[n];
            const auto came = found.constFind(write.write.token);
            // Writes not looked up this time stay, and so do those flagged earlier, which wait for
            // their retry.
            if (write.foundWritten || came == found.cend()) {
                ++n;
            } else if (*came != LostAnswerFound::NotWritten && !write.write.retry.isEmpty() &&
                       write.write.kind != WriteKind::Stock) {
                // An earlier version's count needs no promise for its retry: its mark stays.
                write.foundWritten = true;
                // Each outcome except NotWritten is flagged, also an uncertain one, so that a
                // retry is answered as written and does not write a second time.
                ++n;
            } else {
                kept.removeAt(n);
            }
        }
    });
    // Only once no promise waits for them: a mark removed while its write is still kept would make
    // it look not written.
    if (settled) {
        // A flagged write can give up its mark too, because lookUpRetried answers from the flag
        // and does not read the mark again.
        for (const auto& [lost, came] : looked) {
            if (came != LostAnswerFound::NotWritten) settleMark(lost);
        }
    }
    return settled;
}

// Goes through the kept writes of all kinds, then clears out and reports what is left. The answers
// in `looked` are not passed on, as their texts are already in the returned status.
platform::Status settleRememberedWrites() {
    LookedUp looked;
    platform::Status told = lookUpAndSettle([](const LostWrite&) { return true; }, looked);
    // What is left waits for the next start or write of its kind; the log says what.
    platform::Status ignored = platform::Status::success();
    const QString databases = PendingItems::databasesInForce();
    // An earlier version kept its counts found written for the same file run again: their marks,
    // which no desk of this version removes, keep it from writing them twice (stock/FileRun.h).
    const auto earlierCount = [](const KeptWrite& write) {
        return write.foundWritten && write.write.kind == WriteKind::Stock;
    };
    // Read again after the settling, because the list may have changed; it is rewritten only if
    // there is something to remove.
    const QList<KeptWrite> keptNow = keptWrites(ignored);
    if (std::any_of(keptNow.cbegin(), keptNow.cend(), earlierCount)) {
        told.note(UnsettledWrites::update([&](QList<KeptWrite>& writes) { writes.removeIf(earlierCount); }));
    }
    told.note(UnsettledWrites::keptForOtherDatabases(databases));
    QStringList left;
    // A fresh read once more, so that the log names only writes that still have no answer.
    for (const KeptWrite& kept : keptWrites(ignored)) {
        if (inForce(kept, databases)) left.append(kept.write.what);
    }
    if (!left.isEmpty()) {
        platform::logNote(u"Unsettled writes", QStringLiteral("%1 whose answer was lost could not be looked up yet: %2")
                                                   .arg(left.size() == 1 ? QStringLiteral("1 write")
                                                                         : QStringLiteral("%1 writes").arg(left.size()),
                                                        left.join(QStringLiteral("; "))));
    }
    return told;
}

std::optional<LostWrite> keptForRetry(WriteKind kind, const QString& retry) {
    // Without this test an empty retry would match the first kept write of the kind that has none.
    if (retry.isEmpty()) return std::nullopt;
    platform::Status ignored = platform::Status::success();
    const QString databases = PendingItems::databasesInForce();
    for (const KeptWrite& kept : keptWrites(ignored)) {
        // Compares the databases itself instead of calling inForce, which would skip writes
        // already found written, and those are the ones that a retry has to learn about.
        if (kept.write.kind == kind && kept.write.retry == retry && kept.write.databases == databases) {
            return kept.write;
        }
    }
    return std::nullopt;
}

// Answers a retry and uses up the kept entry. Without an answer the entry stays, so the next retry
// can ask again.
std::optional<LostAnswerFound> lookUpRetried(const LostWrite& lost, platform::Status& completed) {
    std::optional<LostAnswerFound> found;
    // The flag is asked before the database: the mark of a flagged write may be gone, and a
    // look-up would then call it not written.
    for (const KeptWrite& kept : keptWrites(completed)) {
        if (kept.write.token == lost.token && kept.foundWritten) found = LostAnswerFound::Written;
    }
    if (!found) found = lookUpLostWrite(lost, completed);
    if (!found) return std::nullopt;
    const platform::Status settled = UnsettledWrites::update([&](QList<KeptWrite>& kept) {
        kept.removeIf([&](const KeptWrite& write) { return write.write.token == lost.token; });
    });
    // The mark is given up only once the entry is off the stored list. If storing fails, both
    // remain, and the failure is noted in `completed` beside the answer.
    if (settled && *found != LostAnswerFound::NotWritten) settleMark(lost);
    completed.note(settled);
    return found;
}

// Gives the writes still without an answer; those already found written are left out.
QStringList rememberedTokens(WriteKind kind) {
    QStringList tokens;
    platform::Status ignored = platform::Status::success();
    const QString databases = PendingItems::databasesInForce();
    for (const KeptWrite& kept : keptWrites(ignored)) {
        if (kept.write.kind == kind && inForce(kept, databases)) tokens.append(kept.write.token);
    }
    return tokens;
}

// No value means that the list could not be read, which a caller must not take for an empty list,
// where no mark is waited for.
std::optional<QStringList> marksWaitedFor() {
    const platform::Result<QList<KeptWrite>> kept = UnsettledWrites::read();
    if (!kept) return std::nullopt;
    const QString databases = PendingItems::databasesInForce();
    QStringList marks = UnsettledWrites::unkeptTokens();
    for (const KeptWrite& write : *kept) {
        // Flagged writes count here as well, so inForce would be too narrow: their marks are still
        // listed until the retry has removed the entry.
        if (write.write.databases != databases) continue;
        if (const QString mark = markOf(write.write); !mark.isEmpty()) marks.append(mark);
    }
    return marks;
}

// Id128 gives 32 hexadecimal digits without dashes, of which 31 are kept, so a token is 31
// characters longer than the desk's mark at its front.
QString newWriteToken() { return UnsettledWrites::deskMark() + QUuid::createUuid().toString(QUuid::Id128).left(31); }

QString lostWriteText(const QString& what, std::optional<bool> written, const QString& next) {
    // Three cases in one argument: no value for not known, true for written, false for not
    // written. `next` is read only in the first, so the others may pass an empty text.
    if (!written) {
        return what + QStringLiteral(" may or may not have been written: ") + kAnswerLost +
               QStringLiteral(" The next ") + next + QStringLiteral(" looks it up and tells what was written.");
    }
    if (*written) return what + QStringLiteral(" was written, although ") + kAnswerLost;
    return what + QStringLiteral(" could not be written: ") + kAnswerLost +
           QStringLiteral(" Nothing has been changed.");
}

QString unkeptWriteText(const QString& what, const QString& lookAt) {
    // Cutting off the full stop turns "answered." into "answered, and this desk cannot keep it".
    return what + QStringLiteral(" may or may not have been written: ") + kAnswerLost.chopped(1) +
           QStringLiteral(", and this desk cannot keep it to look up later: look at ") + lookAt + u'.';
}

QString lookedUpWriteText(const QString& what, bool written) {
    return what + (written ? QStringLiteral(", whose answer was lost with the connection to the database, was written.")
                           : QStringLiteral(", whose answer was lost with the connection to the database, was not "
                                            "written: nothing of it has been changed."));
}

void forgetLostAnswers() { UnsettledWrites::forget(); }

}  // namespace ambrel::datastore
