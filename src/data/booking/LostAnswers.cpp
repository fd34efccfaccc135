#include "data/booking/LostAnswers.h"

#include "core/Init.h"
#include "data/Gateway.h"
#include "data/booking/PendingItems.h"
#include "data/booking/UnsettledWrites.h"
#include "platform/Application.h"

#include <QHash>
#include <QUuid>

#include <array>
#include <utility>

namespace ambrel::datastore {

namespace {

using databaseutils::firstRow;

const QString kAnswerLost = QStringLiteral("the connection to the database was lost before the database answered.");

const std::array<WriteKindRow, 7>& kinds() {
    static const std::array<WriteKindRow, 7> rows{{
        {.kind = WriteKind::Booking,
         .next = QStringLiteral("booking"),
         .queued = true,
         .pending = QStringLiteral("pendingitems"),
         .pendingColumn = QStringLiteral("booking"),
         .markDatabase = &init::itemsbase,
         .marks = QStringLiteral("bookeditems"),
         .markColumn = QStringLiteral("booking"),
         .recordTitle = &init::data1title},
        {.kind = WriteKind::Reservation, .next = QStringLiteral("reservation"), .queued = true},
        {.kind = WriteKind::Move,
         .next = QStringLiteral("location move"),
         .queued = true,
         .pending = QStringLiteral("pendingchanges"),
         .pendingColumn = QStringLiteral("token"),
         .markDatabase = &init::itemsbase,
         .marks = QStringLiteral("changeditems"),
         .markColumn = QStringLiteral("token"),
         .completedAtOnce = true},
        {.kind = WriteKind::Balance,
         .next = QStringLiteral("change of a balance"),
         .queued = true,
         .pending = QStringLiteral("pendingchanges"),
         .pendingColumn = QStringLiteral("token"),
         .markDatabase = &init::userbase,
         .marks = QStringLiteral("changedusers"),
         .markColumn = QStringLiteral("token"),
         .completedAtOnce = true},
        {.kind = WriteKind::Stock,
         .next = QStringLiteral("stock count or kit check"),
         .markDatabase = &init::itemsbase,
         .marks = QStringLiteral("stockmarks"),
         .markColumn = QStringLiteral("mark")},
        {.kind = WriteKind::Link, .next = QStringLiteral("link of a part")},
        {.kind = WriteKind::Record, .next = QStringLiteral("finish of a sale")},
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
            return QStringLiteral("the item's units in stock");
        case WriteKind::Link:
            return QStringLiteral("the kit's parts");
        case WriteKind::Record:
            return QStringLiteral("the sale's transaction record");
    }
    return QStringLiteral("its records");
}

QString numbered(const LostWrite& lost) {
    return lost.number.isEmpty() ? lost.what : lost.what + QStringLiteral(" under number ") + lost.number;
}

QString recordWords(const WriteKindRow& row) {
    return row.recordTitle != nullptr ? *row.recordTitle + QStringLiteral(" record") : QStringLiteral("record");
}

// The databases that its look-up holds.
QStringList databasesOf(const LostWrite& lost) {
    const WriteKindRow& row = writeKind(lost.kind);
    if (!row.queued) return {lost.database};
    if (row.markDatabase == nullptr) return {init::logbase};
    return {init::logbase, *row.markDatabase};
}

QList<KeptWrite> keptWrites(platform::Status& told) {
    platform::Result<QList<KeptWrite>> kept = UnsettledWrites::read();
    told.note(kept.status());
    return kept ? *kept : QList<KeptWrite>();
}

bool inForce(const KeptWrite& kept, const QString& databases) {
    return !kept.foundWritten && kept.write.databases == databases;
}

}  // namespace

const WriteKindRow& writeKind(WriteKind kind) {
    for (const WriteKindRow& row : kinds()) {
        if (row.kind == kind) return row;
    }
    return kinds().front();
}

std::optional<LostAnswerFound> lookUpLostWrite(Transactions& work, const LostWrite& lost) {
    const WriteKindRow& row = writeKind(lost.kind);
    if (!row.queued) {
        // Read locked, so that the transaction that the lost connection left has ended first.
        const bool heldIsJournal = lost.held.isEmpty();
        const auto held = firstRow(work.selectForUpdate(lost.database, heldIsJournal ? lost.journal : lost.held,
                                                        heldIsJournal ? lost.journalValues : lost.heldValues));
        if (!held) return std::nullopt;
        if (heldIsJournal && !held->found) return LostAnswerFound::NotWritten;
    }
    if (!lost.journal.isEmpty() && (row.queued || !lost.held.isEmpty())) {
        const auto journal = firstRow(work.select(lost.database, lost.journal, lost.journalValues));
        if (!journal) return std::nullopt;
        if (!journal->found) return LostAnswerFound::NotWritten;
    }
    if (!row.pending.isEmpty()) {
        // Without its pending row it is complete: the operation that completes a write or finds it
        // complete removes its rows. (Where one transaction covers every database it has none.)
        const auto pending = firstRow(work.select(
            init::logbase, QStringLiteral("select %1 from %2 where %1 = ?").arg(row.pendingColumn, row.pending),
            {lost.token}));
        if (!pending) return std::nullopt;
        if (!pending->found) return LostAnswerFound::Written;
    }
    if (row.marks.isEmpty()) return LostAnswerFound::Written;
    const auto mark = firstRow(
        work.select(*row.markDatabase, QStringLiteral("select %1 from %2 where %1 = ?").arg(row.markColumn, row.marks),
                    {lost.token}));
    if (!mark) return std::nullopt;
    if (mark->found) return LostAnswerFound::Written;
    return row.pending.isEmpty() ? LostAnswerFound::NotWritten : LostAnswerFound::InLogOnly;
}

std::optional<LostAnswerFound> lookUpLostWrite(const LostWrite& lost, platform::Status& completed) {
    const WriteKindRow& row = writeKind(lost.kind);
    Transactions work;
    if (!work.begin(databasesOf(lost))) return std::nullopt;
    PendingItems pending(work);
    platform::Status notes = platform::Status::success();
    if (row.completedAtOnce) {
        notes = pending.complete(false, {lost.token});
    } else if (row.queued && !pending.queue()) {
        return std::nullopt;
    }
    const std::optional<LostAnswerFound> found = lookUpLostWrite(work, lost);
    if (!found) return std::nullopt;
    if (!row.completedAtOnce) {
        // Only a look: what it finds stays as it is for the next of its kind to complete.
        work.rollback();
    } else if (work.commit() != Transactions::Committed::All) {
        return std::nullopt;
    }
    completed.note(notes);
    return found;
}

QString lostWriteText(const LostWrite& lost, std::optional<LostAnswerFound> found) {
    const WriteKindRow& row = writeKind(lost.kind);
    if (!found && UnsettledWrites::unkept(lost.token)) return unkeptWriteText(numbered(lost), lookAtText(lost.kind));
    if (found == LostAnswerFound::InLogOnly) {
        return numbered(lost) +
               QStringLiteral(" is in the log, but the connection to the database was lost before its ") +
               recordWords(row) + QStringLiteral(" was brought up to date. The next ") + row.next +
               QStringLiteral(" completes it.");
    }
    if (found == LostAnswerFound::NotWritten) return lostWriteText(lost.what, false, QString());
    return lostWriteText(numbered(lost), found ? std::optional(true) : std::nullopt, row.next);
}

QString lookedUpText(const LostWrite& lost, LostAnswerFound found) {
    if (found == LostAnswerFound::InLogOnly) {
        return numbered(lost) +
               QStringLiteral(", whose answer was lost with the connection to the database, is in the log, but its ") +
               recordWords(writeKind(lost.kind)) + QStringLiteral(" could not be brought up to date yet.");
    }
    return lookedUpWriteText(numbered(lost), found == LostAnswerFound::Written);
}

platform::Status rememberLostWrite(const LostWrite& lost) {
    return UnsettledWrites::update([&](QList<KeptWrite>& kept) { kept.append({.write = lost}); });
}

platform::Status lookUpRememberedWrites(Transactions& work, WriteKind kind, LookedUp& looked) {
    platform::Status told = platform::Status::success();
    const QString databases = PendingItems::databasesInForce();
    for (const KeptWrite& kept : keptWrites(told)) {
        if (kept.write.kind != kind || !inForce(kept, databases)) continue;
        const std::optional<LostAnswerFound> found = lookUpLostWrite(work, kept.write);
        if (!found) break;
        told.note(lookedUpText(kept.write, *found));
        looked.append({kept.write, *found});
    }
    return told;
}

namespace {

// Each in transactions of its own, until one cannot be looked up yet; then what was found is kept.
platform::Status lookUpEach(const std::function<bool(const LostWrite&)>& which, LookedUp& looked) {
    platform::Status told = platform::Status::success();
    const QString databases = PendingItems::databasesInForce();
    LookedUp found;
    for (const KeptWrite& kept : keptWrites(told)) {
        if (!inForce(kept, databases) || !which(kept.write)) continue;
        platform::Status completed = platform::Status::success();
        const std::optional<LostAnswerFound> came = lookUpLostWrite(kept.write, completed);
        if (!came) break;
        told.note(completed).note(lookedUpText(kept.write, *came));
        found.append({kept.write, *came});
    }
    told.note(settleLookedUp(found));
    looked += found;
    return told;
}

}  // namespace

platform::Status lookUpRememberedWrites(WriteKind kind, LookedUp& looked) {
    return lookUpEach([kind](const LostWrite& lost) { return lost.kind == kind; }, looked);
}

platform::Status settleLookedUp(const LookedUp& looked) {
    if (looked.isEmpty()) return platform::Status::success();
    QHash<QString, LostAnswerFound> found;
    for (const auto& [lost, came] : looked) found.insert(lost.token, came);
    return UnsettledWrites::update([&](QList<KeptWrite>& kept) {
        for (qsizetype n = 0; n < kept.size();) {
            KeptWrite& write = kept[n];
            const auto came = found.constFind(write.write.token);
            if (write.foundWritten || came == found.cend()) {
                ++n;
            } else if (*came != LostAnswerFound::NotWritten && !write.write.retry.isEmpty()) {
                write.foundWritten = true;
                ++n;
            } else {
                kept.removeAt(n);
            }
        }
    });
}

platform::Status settleRememberedWrites() {
    LookedUp looked;
    platform::Status told = lookUpEach([](const LostWrite&) { return true; }, looked);
    // What is left waits for the next start or write of its kind; the log says what.
    platform::Status ignored = platform::Status::success();
    const QString databases = PendingItems::databasesInForce();
    told.note(UnsettledWrites::keptForOtherDatabases(databases));
    QStringList left;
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
    if (retry.isEmpty()) return std::nullopt;
    platform::Status ignored = platform::Status::success();
    const QString databases = PendingItems::databasesInForce();
    for (const KeptWrite& kept : keptWrites(ignored)) {
        if (kept.write.kind == kind && kept.write.retry == retry && kept.write.databases == databases) {
            return kept.write;
        }
    }
    return std::nullopt;
}

std::optional<LostAnswerFound> lookUpRetried(const LostWrite& lost, platform::Status& completed) {
    std::optional<LostAnswerFound> found;
    for (const KeptWrite& kept : keptWrites(completed)) {
        if (kept.write.token == lost.token && kept.foundWritten) found = LostAnswerFound::Written;
    }
    if (!found) found = lookUpLostWrite(lost, completed);
    if (!found) return std::nullopt;
    completed.note(UnsettledWrites::update([&](QList<KeptWrite>& kept) {
        kept.removeIf([&](const KeptWrite& write) { return write.write.token == lost.token; });
    }));
    return found;
}

QStringList rememberedTokens(WriteKind kind) {
    QStringList tokens;
    platform::Status ignored = platform::Status::success();
    const QString databases = PendingItems::databasesInForce();
    for (const KeptWrite& kept : keptWrites(ignored)) {
        if (kept.write.kind == kind && inForce(kept, databases)) tokens.append(kept.write.token);
    }
    return tokens;
}

QString newWriteToken() { return UnsettledWrites::deskMark() + QUuid::createUuid().toString(QUuid::Id128).left(31); }

QString lostWriteText(const QString& what, std::optional<bool> written, const QString& next) {
    if (!written) {
        return what + QStringLiteral(" may or may not have been written: ") + kAnswerLost +
               QStringLiteral(" The next ") + next + QStringLiteral(" looks it up and tells what was written.");
    }
    if (*written) return what + QStringLiteral(" was written, although ") + kAnswerLost;
    return what + QStringLiteral(" could not be written: ") + kAnswerLost +
           QStringLiteral(" Nothing has been changed.");
}

QString unkeptWriteText(const QString& what, const QString& lookAt) {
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
