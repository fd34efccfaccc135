#include "data/booking/LostAnswers.h"

#include "core/Init.h"
#include "data/booking/PendingItems.h"
#include "platform/Text.h"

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
    if (!found) {
        return booking + numbered(lost) +
               QStringLiteral(
                   " may or may not have been written: the connection to the database was lost before "
                   "the database answered. The next booking looks it up and tells what was written.");
    }
    switch (*found) {
        case LostAnswerFound::Written:
            return booking + numbered(lost) +
                   QStringLiteral(
                       " was written, although the connection to the database was lost before the "
                       "database answered.");
        case LostAnswerFound::InLogOnly:
            return booking + numbered(lost) +
                   QStringLiteral(
                       " is in the log, but the connection to the database was "
                       "lost before its ") +
                   init::data1title + QStringLiteral(" record was brought up to date. The next booking completes it.");
        case LostAnswerFound::NotWritten:
            break;
    }
    return booking + QStringLiteral(
                         " could not be written: the connection to the database was lost before the "
                         "database answered. Nothing has been changed.");
}

void rememberLostAnswer(const LostAnswer& lost) { remembered().append(lost); }

platform::Status lookUpLostAnswers(Transactions& work, QList<LostAnswer>& looked) {
    platform::Status told = platform::Status::success();
    const auto lookUp = [](Transactions& in, const LostAnswer& lost) { return lookUpLostAnswer(in, lost); };
    for (const auto& [lost, found] : takeLookedUp(remembered(), work, lookUp)) {
        const QString booking = bookingText(lost.itemId, lost.direction, lost.userId) + numbered(lost) +
                                QStringLiteral(", whose answer was lost with the connection to the database,");
        switch (found) {
            case LostAnswerFound::Written:
                told.note(booking + QStringLiteral(" was written."));
                break;
            case LostAnswerFound::InLogOnly:
                told.note(booking + QStringLiteral(" is in the log, but its ") + init::data1title +
                          QStringLiteral(" record could not be brought up to date yet."));
                break;
            case LostAnswerFound::NotWritten:
                told.note(booking + QStringLiteral(" was not written: nothing of it has been changed."));
                break;
        }
        looked.append(lost);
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
    if (!written) {
        return reservationText(lost) +
               QStringLiteral(
                   " may or may not have been written: the connection to the database was lost before the database "
                   "answered. The next reservation looks it up and tells what was written.");
    }
    if (*written) {
        return reservationText(lost) +
               QStringLiteral(
                   " was written, although the connection to the database was lost before the database answered.");
    }
    return reservationText(lost) +
           QStringLiteral(
               " could not be written: the connection to the database was lost before the database answered. "
               "Nothing has been changed.");
}

void rememberLostReservation(const LostReservation& lost) { rememberedReservations().append(lost); }

platform::Status lookUpLostReservations(Transactions& work, QList<std::pair<LostReservation, bool>>& looked) {
    platform::Status told = platform::Status::success();
    const auto lookUp = [](Transactions& in, const LostReservation& lost) { return lookUpLostReservation(in, lost); };
    for (const auto& [lost, written] : takeLookedUp(rememberedReservations(), work, lookUp)) {
        told.note(reservationText(lost) +
                  (written ? QStringLiteral(", whose answer was lost with the connection to the database, was written.")
                           : QStringLiteral(", whose answer was lost with the connection to the database, was not "
                                            "written: nothing of it has been changed.")));
        looked.append({lost, written});
    }
    return told;
}

void forgetLostAnswers() {
    remembered().clear();
    rememberedReservations().clear();
}

}  // namespace ambrel::datastore
