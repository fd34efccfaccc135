#include "data/booking/LocationMove.h"

#include "core/Init.h"
#include "data/ItemColumns.h"
#include "data/RecordByKey.h"
#include "data/Transactions.h"
#include "data/booking/BookingRecords.h"
#include "data/booking/CheckSupport.h"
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
    // The item is committed first: a move that stops between the two databases has moved the item
    // without its history row, and moving it again changes nothing.
    const QString notMoved = QStringLiteral("The ") + init::data1title + u' ' + itemId +
                             QStringLiteral(" could not be moved. Nothing has been changed.");
    Transactions work;
    if (const platform::Status begun = work.begin({init::itemsbase, init::logbase}); !begun) {
        // Whether a database did not open or a transaction did not begin, the operator hears of the
        // move with the cause.
        return refused(platform::Status::failure(platform::withCause(notMoved, begun.reason())), BookingInput::None);
    }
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
        return refused(platform::Status::failure(platform::withCause(notMoved, work.cause())), BookingInput::None);
    }
    if (!current) {
        work.rollback();
        return refused(platform::Status::failure(Code::NotFound, QStringLiteral("No such item")), BookingInput::Item);
    }
    // Blanks count: a location typed with a trailing blank is another location.
    if (platform::sameText(*current, locationId)) {
        work.rollback();
        return outcome;
    }
    if (copyDescription) {
        work.execute(init::itemsbase,
                     QStringLiteral("update items set %1 = ?, itemfield2 = ? where itemfield0 = ?")
                         .arg(databaseutils::kItemLocation.name),
                     {locationId, description, itemId});
    } else {
        work.execute(
            init::itemsbase,
            QStringLiteral("update items set %1 = ? where itemfield0 = ?").arg(databaseutils::kItemLocation.name),
            {locationId, itemId});
    }
    work.execute(init::logbase,
                 QStringLiteral("insert into loclist (date, time, seconds, itemid, locid, username) values (?, ?, "
                                "?, ?, ?, ?)"),
                 {platform::shortDate(now.date()), platform::shortTime(now.time()), platform::secondsText(now), itemId,
                  locationId, description.left(kListNameLength)});
    switch (work.commit()) {
        case Transactions::Committed::None:
            return refused(platform::Status::failure(platform::withCause(
                               QStringLiteral("The ") + init::data1title + u' ' + itemId +
                                   QStringLiteral(" could not be moved. ") +
                                   Transactions::leftBehind(QStringLiteral("Nothing has been changed.")),
                               work.cause())),
                           BookingInput::None);
        case Transactions::Committed::Unknown:
            return refused(platform::Status::failure(platform::withCause(
                               QStringLiteral("The ") + init::data1title + u' ' + itemId +
                                   QStringLiteral(" may or may not have been moved: the connection to the database "
                                                  "was lost before the database answered."),
                               work.cause())),
                           BookingInput::None);
        case Transactions::Committed::Part:
            outcome.status.note(platform::withCause(
                QStringLiteral("The ") + init::data1title + u' ' + itemId +
                    QStringLiteral(" has been moved, but its location history could not be written."),
                work.cause()));
            break;
        case Transactions::Committed::All:
            break;
    }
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
