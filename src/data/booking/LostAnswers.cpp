#include "data/booking/LostAnswers.h"

#include "core/Init.h"
#include "data/Connections.h"
#include "data/Gateway.h"
#include "data/SqlDialect.h"
#include "data/booking/PendingItems.h"
#include "platform/Text.h"

#include <QUuid>

#include <algorithm>
#include <type_traits>
#include <utility>

namespace ambrel::datastore {

namespace {

QList<LostAnswer>& remembered() {
    static QList<LostAnswer> lost;
    return lost;
}

QList<LostReservation>& rememberedReservations() {
    static QList<LostReservation> lost;
    return lost;
}

QList<LostChange>& rememberedChanges() {
    static QList<LostChange> lost;
    return lost;
}

QList<LostWrite>& rememberedWrites() {
    static QList<LostWrite> lost;
    return lost;
}

const QString kAnswerLost = QStringLiteral("the connection to the database was lost before the database answered.");

// Takes out of `lost` those kept for the databases in force and looked up within `work`, one after
// the other until one cannot be read yet, each with what it came to.
template <class Lost, class LookUp>
auto takeLookedUp(QList<Lost>& lost, Transactions& work, LookUp lookUp) {
    using Found = typename std::invoke_result_t<LookUp, Transactions&, const Lost&>::value_type;
    QList<std::pair<Lost, Found>> looked;
    const QString databases = PendingItems::databasesInForce();
    for (qsizetype n = 0; n < lost.size() && !work.failed();) {
        if (lost.at(n).databases != databases) {
            ++n;
            continue;
        }
        const std::optional<Found> found = lookUp(work, lost.at(n));
        if (!found) break;
        looked.append({lost.takeAt(n), *found});
    }
    return looked;
}

QString reservationText(const LostReservation& lost) {
    return QStringLiteral("The reservation of ") + lost.itemId + QStringLiteral(" for ") + lost.userId;
}

QString numbered(const LostAnswer& lost) {
    return lost.number.isEmpty() ? QString() : QStringLiteral(" under number ") + lost.number;
}

}  // namespace

std::optional<LostAnswerFound> lookUpLostAnswer(Transactions& work, const LostAnswer& lost) {
    using databaseutils::firstRow;
    const auto logged = firstRow(
        work.select(init::logbase,
                    QStringLiteral("select itemid from log where seconds = ? and itemid = ? and userid = ? and "
                                   "status = ? and dispnum = ?"),
                    lost.logRow));
    if (!logged) return std::nullopt;
    if (!logged->found) return LostAnswerFound::NotWritten;
    if (lost.token.isEmpty()) return LostAnswerFound::Written;
    // It reached its item when its mark is there, or when its pending row is gone: the booking that
    // completes a booking or finds it complete removes both.
    const auto pending = firstRow(
        work.select(init::logbase, QStringLiteral("select booking from pendingitems where booking = ?"), {lost.token}));
    if (!pending) return std::nullopt;
    if (!pending->found) return LostAnswerFound::Written;
    const auto reached = firstRow(work.select(
        init::itemsbase, QStringLiteral("select booking from bookeditems where booking = ?"), {lost.token}));
    if (!reached) return std::nullopt;
    return reached->found ? LostAnswerFound::Written : LostAnswerFound::InLogOnly;
}

std::optional<LostAnswerFound> lookUpLostAnswer(const LostAnswer& lost) {
    Transactions work;
    if (!work.begin({init::logbase, init::itemsbase})) return std::nullopt;
    // Only a look: what it finds stays as it is for the next booking to complete.
    if (!PendingItems(work).queue()) return std::nullopt;
    const std::optional<LostAnswerFound> found = lookUpLostAnswer(work, lost);
    work.rollback();
    return found;
}

QString lostAnswerText(const LostAnswer& lost, std::optional<LostAnswerFound> found) {
    const QString booking = bookingText(lost.itemId, lost.direction, lost.userId);
    if (found == LostAnswerFound::InLogOnly) {
        return booking + numbered(lost) +
               QStringLiteral(
                   " is in the log, but the connection to the database was "
                   "lost before its ") +
               init::data1title + QStringLiteral(" record was brought up to date. The next booking completes it.");
    }
    if (found == LostAnswerFound::NotWritten) return lostWriteText(booking, false, QString());
    return lostWriteText(booking + numbered(lost), found ? std::optional(true) : std::nullopt,
                         QStringLiteral("booking"));
}

void rememberLostAnswer(const LostAnswer& lost) { remembered().append(lost); }

std::optional<std::pair<LostAnswer, LostAnswerFound>> lookUpSameBooking(const QString& itemId, const QString& userId,
                                                                        Direction direction, const QString& seconds) {
    QList<LostAnswer>& kept = remembered();
    const QString databases = PendingItems::databasesInForce();
    for (qsizetype n = 0; n < kept.size(); ++n) {
        const LostAnswer& lost = kept.at(n);
        if (lost.databases != databases || lost.itemId != itemId || lost.userId != userId ||
            lost.direction != direction || lost.logRow.value(0).toString() != seconds) {
            continue;
        }
        const std::optional<LostAnswerFound> found = lookUpLostAnswer(lost);
        if (!found) return std::nullopt;
        return std::pair(kept.takeAt(n), *found);
    }
    return std::nullopt;
}

platform::Status lookUpLostAnswers(Transactions& work, QList<std::pair<LostAnswer, LostAnswerFound>>& looked) {
    platform::Status told = platform::Status::success();
    const auto lookUp = [](Transactions& in, const LostAnswer& lost) { return lookUpLostAnswer(in, lost); };
    for (const auto& [lost, found] : takeLookedUp(remembered(), work, lookUp)) {
        const QString booking = bookingText(lost.itemId, lost.direction, lost.userId) + numbered(lost);
        if (found == LostAnswerFound::InLogOnly) {
            told.note(booking +
                      QStringLiteral(", whose answer was lost with the connection to the database, is in the "
                                     "log, but its ") +
                      init::data1title + QStringLiteral(" record could not be brought up to date yet."));
        } else {
            told.note(lookedUpWriteText(booking, found == LostAnswerFound::Written));
        }
        looked.append({lost, found});
    }
    return told;
}

std::optional<bool> lookUpLostReservation(Transactions& work, const LostReservation& lost) {
    const auto found = databaseutils::firstRow(
        work.select(init::logbase,
                    QStringLiteral("select userid from reservelist where itemid = ? and userid = ? and seconds = ? and "
                                   "arrival = ?"),
                    {lost.itemId, lost.userId, lost.seconds, lost.arrival}));
    if (!found) return std::nullopt;
    return found->found;
}

std::optional<bool> lookUpLostReservation(const LostReservation& lost) {
    Transactions work;
    if (!work.begin({init::logbase})) return std::nullopt;
    // The queue row first, so that a transaction that the lost connection left open has ended.
    if (!PendingItems(work).queue()) return std::nullopt;
    const std::optional<bool> written = lookUpLostReservation(work, lost);
    work.rollback();
    return written;
}

QString lostReservationText(const LostReservation& lost, std::optional<bool> written) {
    return lostWriteText(reservationText(lost), written, QStringLiteral("reservation"));
}

void rememberLostReservation(const LostReservation& lost) { rememberedReservations().append(lost); }

platform::Status lookUpLostReservations(Transactions& work, QList<std::pair<LostReservation, bool>>& looked) {
    platform::Status told = platform::Status::success();
    const auto lookUp = [](Transactions& in, const LostReservation& lost) { return lookUpLostReservation(in, lost); };
    for (const auto& [lost, written] : takeLookedUp(rememberedReservations(), work, lookUp)) {
        told.note(lookedUpWriteText(reservationText(lost), written));
        looked.append({lost, written});
    }
    return told;
}

std::optional<LostAnswerFound> lookUpLostChange(Transactions& work, const LostChange& lost) {
    using databaseutils::firstRow;
    if (!lost.token.isEmpty()) {
        const auto pending = firstRow(work.select(
            init::logbase, QStringLiteral("select booking from pendingitems where booking = ?"), {lost.token}));
        if (!pending) return std::nullopt;
        if (pending->found) {
            const auto reached = firstRow(work.select(
                lost.change.database(),
                QStringLiteral("select booking from ") + lost.change.markTable() + QStringLiteral(" where booking = ?"),
                {lost.token}));
            if (!reached) return std::nullopt;
            return reached->found ? LostAnswerFound::Written : LostAnswerFound::InLogOnly;
        }
    }
    // Without its pending row it is either not written or complete (an operation removed its rows).
    const auto journal = firstRow(work.select(init::logbase, lost.journal, lost.journalRow));
    if (!journal) return std::nullopt;
    return journal->found ? LostAnswerFound::Written : LostAnswerFound::NotWritten;
}

std::optional<LostAnswerFound> lookUpLostChange(const LostChange& lost, platform::Status& completed) {
    Transactions work;
    if (!work.begin({init::logbase, lost.change.database()})) return std::nullopt;
    PendingItems pending(work);
    const platform::Status notes = pending.complete(false, {lost.token});
    const std::optional<LostAnswerFound> found = lookUpLostChange(work, lost);
    if (!found || work.commit() != Transactions::Committed::All) return std::nullopt;
    completed.note(notes);
    return found;
}

namespace {

QString nextChange(const RecordChange& change) {
    return change.kind == RecordChange::Kind::Location ? QStringLiteral("location move")
                                                       : QStringLiteral("change of a balance");
}

}  // namespace

QString lostChangeText(const LostChange& lost, std::optional<LostAnswerFound> found) {
    const QString what = lost.change.text();
    if (found == LostAnswerFound::InLogOnly) {
        return what +
               QStringLiteral(
                   " is in the log, but the connection to the database was lost before its record "
                   "was brought up to date. The next ") +
               nextChange(lost.change) + QStringLiteral(" completes it.");
    }
    return lostWriteText(what, found ? std::optional(found == LostAnswerFound::Written) : std::nullopt,
                         nextChange(lost.change));
}

void rememberLostChange(const LostChange& lost) { rememberedChanges().append(lost); }

QStringList lostChangeTokens() {
    QStringList tokens;
    for (const LostChange& lost : rememberedChanges()) tokens.append(lost.token);
    return tokens;
}

platform::Status lookUpLostChanges(Transactions& work, RecordChange::Kind kind,
                                   QList<std::pair<LostChange, bool>>& looked) {
    platform::Status told = platform::Status::success();
    QList<LostChange> ofKind;
    QList<LostChange>& kept = rememberedChanges();
    for (qsizetype n = kept.size() - 1; n >= 0; --n) {
        if (kept.at(n).change.kind == kind) ofKind.prepend(kept.takeAt(n));
    }
    const auto lookUp = [](Transactions& in, const LostChange& lost) { return lookUpLostChange(in, lost); };
    for (const auto& [lost, found] : takeLookedUp(ofKind, work, lookUp)) {
        // What is only in the log now could not be completed: it is not written twice all the same.
        told.note(lookedUpWriteText(lost.change.text(), found != LostAnswerFound::NotWritten));
        looked.append({lost, found != LostAnswerFound::NotWritten});
    }
    kept += ofKind;
    return told;
}

QString newWriteToken() { return u'c' + QUuid::createUuid().toString(QUuid::WithoutBraces); }

std::optional<bool> lookUpLostWrite(const LostWrite& lost) {
    databaseutils::OpenDatabase db(lost.database);
    if (!db || !db->writeTransaction()) return std::nullopt;
    const QString& marks = lost.marks;
    bool found = false;
    const bool read = [&] {
        const databaseutils::SqlDialect& dialect =
            databaseutils::SqlDialect::of(db->backend(), databaseutils::servertype);
        const auto held = databaseutils::firstRow(
            databaseutils::datasqlselect(*db, dialect.lockedSelect(lost.held), lost.heldValues));
        if (!held) return false;
        if (marks.isEmpty()) {
            found = held->found;
            return true;
        }
        const auto mark = databaseutils::firstRow(databaseutils::datasqlselect(
            *db, QStringLiteral("select mark from ") + marks + QStringLiteral(" where mark = ?"), {lost.token}));
        if (!mark) return false;
        found = mark->found;
        return !found ||
               databaseutils::datasqlexecute(
                   *db, QStringLiteral("delete from ") + marks + QStringLiteral(" where mark = ?"), {lost.token});
    }();
    if (!read || !db->commit()) {
        std::ignore = db->rollback();
        return std::nullopt;
    }
    return found;
}

void rememberLostWrite(const LostWrite& lost) { rememberedWrites().append(lost); }

platform::Status lookUpLostWrites(QList<std::pair<LostWrite, bool>>& looked) {
    platform::Status told = platform::Status::success();
    const QString databases = PendingItems::databasesInForce();
    QList<LostWrite>& kept = rememberedWrites();
    for (qsizetype n = 0; n < kept.size();) {
        if (kept.at(n).databases != databases) {
            ++n;
            continue;
        }
        const std::optional<bool> written = lookUpLostWrite(kept.at(n));
        if (!written) break;
        told.note(lookedUpWriteText(kept.at(n).what, *written));
        looked.append({kept.takeAt(n), *written});
    }
    return told;
}

QString lostWriteText(const QString& what, std::optional<bool> written, const QString& next) {
    if (!written) {
        return what + QStringLiteral(" may or may not have been written: ") + kAnswerLost +
               QStringLiteral(" The next ") + next + QStringLiteral(" looks it up and tells what was written.");
    }
    if (*written) return what + QStringLiteral(" was written, although ") + kAnswerLost;
    return what + QStringLiteral(" could not be written: ") + kAnswerLost +
           QStringLiteral(" Nothing has been changed.");
}

QString lookedUpWriteText(const QString& what, bool written) {
    return what + (written ? QStringLiteral(", whose answer was lost with the connection to the database, was written.")
                           : QStringLiteral(", whose answer was lost with the connection to the database, was not "
                                            "written: nothing of it has been changed."));
}

void forgetLostAnswers() {
    remembered().clear();
    rememberedReservations().clear();
    rememberedChanges().clear();
    rememberedWrites().clear();
}

}  // namespace ambrel::datastore
