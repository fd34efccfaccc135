#include "data/booking/LocationMove.h"

#include "core/Init.h"
#include "data/booking/BookingRecords.h"
#include "data/booking/CheckSupport.h"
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
    const QDateTime now = platform::now();
    // Where the item is decided on its row as it is held until the move commits: a move made
    // meanwhile at another desk is counted, and its history row is never written twice. A move of
    // this desk whose answer was lost and that was written leaves the item where this one would
    // put it.
    const ChangeDone done = changeRecord(
        {.change = {.kind = RecordChange::Kind::Location,
                    .recordId = itemId,
                    .location = locationId,
                    .column2 = copyDescription ? std::optional<QString>(description) : std::nullopt},
         .journalRow = {platform::shortDate(now.date()), platform::shortTime(now.time()), platform::secondsText(now),
                        itemId, locationId, description.left(kListNameLength)},
         .notDone = QStringLiteral("The ") + init::data1title + u' ' + itemId + QStringLiteral(" could not be moved."),
         // Blanks count: a location typed with a trailing blank is another location.
         .decide = [&](const QString& current) -> std::optional<platform::Status> {
             if (platform::sameText(current, locationId)) return platform::Status::success();
             return std::nullopt;
         }});
    static_cast<CheckOutcome&>(outcome) = done.outcome;
    if (done.written && copyDescription) outcome.itemColumn2 = description;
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
