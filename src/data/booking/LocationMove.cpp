#include "data/booking/LocationMove.h"

#include "core/Init.h"
#include "data/ItemColumns.h"
#include "data/RecordByKey.h"
#include "data/Transactions.h"
#include "data/booking/BookingRecords.h"
#include "data/booking/CheckSupport.h"
#include "data/booking/LostAnswers.h"
#include "data/booking/PendingItems.h"
#include "data/booking/RecordChange.h"
#include "data/booking/RecordLookup.h"
#include "platform/Application.h"
#include "platform/Dates.h"
#include "platform/Text.h"

namespace ambrel::datastore {

namespace {

using platform::Code;

LocationMoveOutcome move(const QString& locationId, const QString& itemId) {
    LocationMoveOutcome outcome;
    const auto refused = [&outcome](const platform::Status& status, BookingInput about) {
        outcome.status = status;
        outcome.about = about;
        return outcome;
    };
    // Written as a text, also when there is none.
    QString description = QStringLiteral("");
    if (!locationId.trimmed().isEmpty()) {
        const RecordLookup location =
            RecordLookup::location(locationId, {QStringLiteral("locfield1"), QStringLiteral("locfield2")});
        if (location.failed()) return refused(location.status, BookingInput::None);
        if (!location.found()) {
            return refused(platform::Status::failure(Code::NotFound, QStringLiteral("No such Location")),
                           BookingInput::User);
        }
        description = location.value(0) + u',' + location.value(1);
    }
    const bool copyDescription = init::prefsdictionary.boolean(QStringLiteral("copyloc"));
    const RecordChange asked{.kind = RecordChange::Kind::Location,
                             .recordId = itemId,
                             .location = locationId,
                             .column2 = copyDescription ? std::optional<QString>(description) : std::nullopt};
    const QDateTime now = platform::now();
    const QString notMoved = QStringLiteral("The ") + init::data1title + u' ' + itemId +
                             QStringLiteral(" could not be moved. Nothing has been changed.");
    // The history's database first: its commit holds the history row and the move, which the next
    // location move completes when the item's commit never comes (PendingItems.h).
    std::ignore = PendingItems::prepare();
    Transactions work;
    if (const platform::Status begun = work.begin({init::logbase, init::itemsbase}); !begun) {
        // Whether a database did not open or a transaction did not begin, the operator hears of the
        // move with the cause.
        return refused(platform::Status::failure(platform::withCause(notMoved, begun.reason())), BookingInput::None);
    }
    PendingItems pending(work);
    platform::Status told = pending.complete(false, lostChangeTokens());
    // A move of this desk whose answer was lost is looked up first and told; the same move written
    // then leaves the item where this one would put it, so nothing is written twice.
    QList<std::pair<LostChange, bool>> looked;
    told.note(lookUpLostChanges(work, RecordChange::Kind::Location, looked));
    // Where the item is decided on its row as it is held until the move commits: a move made
    // meanwhile at another desk is counted, and its history row is never written twice.
    std::optional<QString> current;
    if (auto records = work.selectForUpdate(
            init::itemsbase,
            keyStatement(recordKind(RecordKind::Item), {.columns = {databaseutils::kItemLocation.text()}}), {itemId})) {
        if (!records->eof()) current = records->value(1).toString();
        records->close();
    }
    if (work.failed()) {
        return refused(platform::Status::failure(platform::withCause(notMoved, work.cause())).after(told),
                       BookingInput::None);
    }
    // What was completed on the way is kept.
    const auto unchanged = [&](platform::Status status, BookingInput about) {
        std::ignore = work.commit();
        return refused(status.after(told), about);
    };
    if (!current) {
        return unchanged(platform::Status::failure(Code::NotFound, QStringLiteral("No such item")), BookingInput::Item);
    }
    // Blanks count: a location typed with a trailing blank is another location.
    if (platform::sameText(*current, locationId)) return unchanged(platform::Status::success(), BookingInput::None);
    const QVariantList journalRow{platform::shortDate(now.date()),
                                  platform::shortTime(now.time()),
                                  platform::secondsText(now),
                                  itemId,
                                  locationId,
                                  description.left(kListNameLength)};
    work.execute(init::logbase,
                 QStringLiteral("insert into loclist (date, time, seconds, itemid, locid, username) values (?, ?, "
                                "?, ?, ?, ?)"),
                 journalRow);
    pending.record(asked);
    if (!work.failed() && !asked.apply(work) && !work.failed()) work.fail(QStringLiteral("No such item"));
    switch (work.commit()) {
        case Transactions::Committed::None:
            return refused(
                platform::Status::failure(
                    platform::withCause(QStringLiteral("The ") + init::data1title + u' ' + itemId +
                                            QStringLiteral(" could not be moved. ") +
                                            Transactions::leftBehind(QStringLiteral("Nothing has been changed.")),
                                        work.cause()))
                    .after(told),
                BookingInput::None);
        case Transactions::Committed::Unknown: {
            const LostChange lost{
                .databases = PendingItems::databasesInForce(),
                .change = asked,
                .journal = QStringLiteral("select itemid from loclist where seconds = ? and itemid = ? and locid = ?"),
                .journalRow = {journalRow.at(2), itemId, locationId},
                .token = pending.token()};
            platform::Status completed = platform::Status::success();
            const std::optional<LostAnswerFound> found = lookUpLostChange(lost, completed);
            if (!found) rememberLostChange(lost);
            const QString text = lostChangeText(lost, found);
            told.note(completed);
            if (found != LostAnswerFound::Written) {
                return refused(
                    platform::Status::failure(found ? text : platform::withCause(text, work.cause())).after(told),
                    BookingInput::None);
            }
            told.note(text);
            break;
        }
        case Transactions::Committed::Part:
            return refused(
                platform::Status::failure(
                    platform::withCause(asked.text() + QStringLiteral(" is in the log, but the ") + init::data1title +
                                            QStringLiteral(" record could not be brought up to date. "
                                                           "The next location move completes it."),
                                        work.cause()))
                    .after(told),
                BookingInput::None);
        case Transactions::Committed::All:
            break;
    }
    outcome.status = told;
    if (copyDescription) outcome.itemColumn2 = description;
    return outcome;
}

}  // namespace

LocationMoveOutcome dbchangelocation(const QString& locationId, const QString& itemId) {
    try {
        return move(locationId, itemId);
    } catch (...) {
        LocationMoveOutcome failed;
        static_cast<CheckOutcome&>(failed) = caughtFailure(QStringLiteral("dbchange location"));
        return failed;
    }
}

}  // namespace ambrel::datastore
