/*
 * Works out what a booking writes: its moments, the item's booking columns afterwards, and the
 * statements and bound values for the item, log and curlist records. No statement is run here;
 * callers get texts and value lists. `bookingMoments` comes first, as the item and both record
 * rows take their dates from its result. `itemAfterBooking` turns the item's columns as read into
 * those to write, and `replayedBooking` carries the same change over to an item that has changed
 * since. Statements and value lists match by position alone, so the two must be changed together.
 */
#include "data/booking/BookingRecords.h"

#include "core/Init.h"
#include "data/booking/DueBack.h"
#include "data/records/RecordByKey.h"
#include "data/schema/ItemColumns.h"
#include "platform/Dates.h"
#include "platform/Numbers.h"
#include "platform/Text.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>
#include <cmath>

namespace ambrel::datastore {

namespace {

using Column = ItemBookingColumns::Column;

// A bound text: a null text is NULL.
QVariant bound(const QString& text) { return text.isNull() ? QVariant() : QVariant(text); }

// A text that the booking writes: empty, never NULL.
QString written(const QString& text) { return text.isNull() ? QStringLiteral("") : text; }

// The setting duedatequantity says that units are hire units worked out from the due-back date,
// not counted units of stock.
bool hireUnits() {
    // An empty setting means the same as "Do not evaluate": units are then pieces and the stock is
    // counted.
    const QString setting = init::prefsdictionary.text(QStringLiteral("duedatequantity"));
    return !setting.isEmpty() && !platform::sameText(setting, u"Do not evaluate");
}

// The batch line's date and time replace the booking moment's, part by part.
QDateTime handheldStamp(QDateTime moment, const QString& date, const QString& time) {
    // A date that can be read also resets the time to midnight, so a line with a date but no
    // usable time is stamped 00:00, not the desk's time of day. An unreadable date leaves the
    // moment as it was.
    if (!date.isEmpty()) {
        if (const auto read = platform::parseShortDate(date)) moment = QDateTime(*read, QTime(0, 0));
    }
    if (!time.isEmpty()) {
        const QStringList fields = time.split(u':');
        auto field = [&](int n) {
            return static_cast<int>(platform::leadingInteger(n < fields.size() ? fields[n] : QString()));
        };
        // Parts out of range, as in 25:10:00, make an invalid QTime, and the time reached so far
        // stays.
        const QTime stamped(field(0), field(1), field(2));
        if (stamped.isValid()) moment.setTime(stamped);
    }
    return moment;
}

}  // namespace

BookingKind timeKeeperKind(TimeKeeping timeKeeping) {
    switch (timeKeeping) {
        case TimeKeeping::NoBookIn:
            return BookingKind::TimeKeeping;
        case TimeKeeping::BookInOut:
            return BookingKind::TimeKeepingInOut;
        case TimeKeeping::None:
            break;
    }
    // Under a mode that keeps no time, "**TIME" books as an ordinary user does.
    return BookingKind::Ordinary;
}

QString directionText(Direction direction) {
    return direction == Direction::Out ? QStringLiteral("OUT") : QStringLiteral("IN");
}

QString bookingText(const QString& itemId, Direction direction, const QString& userId) {
    return QStringLiteral("The booking of ") + itemId + u' ' + directionText(direction) +
           (direction == Direction::Out ? QStringLiteral(" to ") : QStringLiteral(" from ")) + userId;
}

BookingMoments bookingMoments(const Booking& booking) {
    // The clock is read once, so that without a due-back date or a batch stamp both moments are
    // the same instant. The handheld stamp goes on `booked` alone: a batch line without a due-back
    // date is due at the desk's present moment, not the reader's.
    const QDateTime now = platform::now();
    BookingMoments moments{.booked = now, .due = now};
    if (const auto due = dueBackMoment(booking.dueBack)) moments.due = *due;
    moments.booked = handheldStamp(moments.booked, booking.batchDate, booking.batchTime);
    return moments;
}

QString bookInStatus(const BookingModeRow& mode, const QString& stage) {
    switch (mode.recordedStatus) {
        case RecordedStatus::ProcessName:
            return init::prefsdictionary.text(QStringLiteral("processname"));
        case RecordedStatus::Stage:
            return stage;
        case RecordedStatus::Direction:
            break;
    }
    return directionText(Direction::In);
}

// The order is fixed: reading, updating and the JSON form all go by position in this list. Moving
// a name would put values into the wrong columns, also when JSON stored earlier is read back.
const QStringList& ItemBookingColumns::names() {
    static const QStringList columns = {
        databaseutils::kItemStatus.text(), QStringLiteral("itemfield9"),      QStringLiteral("itemfield10"),
        QStringLiteral("itemfield11"),     databaseutils::kItemHolder.text(), QStringLiteral("itemfield13"),
        QStringLiteral("itemfield14"),     QStringLiteral("itemfield17"),     QStringLiteral("itemfield18"),
        databaseutils::kItemStock.text(),  QStringLiteral("itemfield30")};
    return columns;
}

QString ItemBookingColumns::selectStatement() {
    return keyStatement(recordKind(RecordKind::Item), {.columns = names()});
}

// One placeholder a column in the order of `names()`, then the item's key last; `updateValues`
// appends its values in that same order.
QString ItemBookingColumns::updateStatement() {
    QStringList sets;
    for (const QString& name : names()) sets.append(name + QStringLiteral(" = ?"));
    return QStringLiteral("update items set %1 where itemfield0 = ?").arg(sets.join(QStringLiteral(", ")));
}

// NULL becomes a null text, distinct from an empty one, so that a column the booking leaves alone
// is written back as NULL by `updateValues`.
ItemBookingColumns ItemBookingColumns::fromRecord(const platform::RecordSet& records) {
    ItemBookingColumns columns;
    for (int n = 0; n < Count; ++n) {
        const auto field = records.field(names()[n]);
        columns.values_[n] = field && !field->isNull() ? field->stringValue() : QString();
    }
    return columns;
}

// Takes back what `toJson` wrote. A wrong number of entries, or an entry that is neither text nor
// null, refuses the whole text, as a partly filled set would overwrite good columns of the item.
std::optional<ItemBookingColumns> ItemBookingColumns::fromJson(const QString& text) {
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    if (!document.isArray() || document.array().size() != Count) return std::nullopt;
    ItemBookingColumns columns;
    const QJsonArray array = document.array();
    for (int n = 0; n < Count; ++n) {
        if (!array[n].isNull() && !array[n].isString()) return std::nullopt;
        columns.values_[n] = array[n].isNull() ? QString() : array[n].toString();
    }
    return columns;
}

QString ItemBookingColumns::toJson() const {
    QJsonArray array;
    for (const QString& value : values_) array.append(value.isNull() ? QJsonValue() : QJsonValue(value));
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

QVariantList ItemBookingColumns::updateValues(const QString& itemId) const {
    QVariantList values;
    for (const QString& value : values_) values.append(bound(value));
    values.append(itemId);
    return values;
}

// Starts from a copy, so what the booking doesn't touch goes back as read. The order counts: the
// plain result is set first, loans still open then replace status, holder and due date, and the
// stock comes last.
ItemBookingColumns itemAfterBooking(const ItemBookingColumns& before, const Booking& booking,
                                    const BookingMoments& moments, const BookingModeRow& mode,
                                    const QList<LoanLeft>& left) {
    ItemBookingColumns after = before;
    const bool out = booking.direction == Direction::Out;
    // TimeKeepingInOut is not among these: it takes its status from the direction, like an
    // ordinary booking.
    const bool recorded = booking.kind == BookingKind::TimeKeeping || booking.kind == BookingKind::Recording;
    if (recorded) {
        after[Column::Status] = mode.recordedStatus == RecordedStatus::Direction ? directionText(Direction::In)
                                                                                 : bookInStatus(mode, booking.stage);
    } else {
        after[Column::Status] = directionText(booking.direction);
    }
    after[Column::DueBack] = written(booking.dueBack);
    after[Column::BookedDate] = platform::shortDate(moments.booked.date());
    after[Column::BookedTime] = platform::shortTime(moments.booked.time());
    after[Column::Holder] = out ? written(booking.userId) : QStringLiteral("");
    after[Column::ChangedDate] = after[Column::BookedDate];
    after[Column::ChangedTime] = after[Column::BookedTime];
    after[Column::DueSeconds] = platform::secondsText(moments.due);
    after[Column::BookedSeconds] = platform::secondsText(moments.booked);
    // A book-in that leaves loans open doesn't bring the whole item back: it stays OUT and must
    // name someone who still holds units. If A is the holder and B returns everything, A stays; if
    // A returns everything, the item passes to B.
    if (!out && !recorded && !left.isEmpty()) {
        const auto kept = std::find_if(left.begin(), left.end(), [&](const LoanLeft& loan) {
            return platform::sameText(loan.userId, before[Column::Holder]);
        });
        after[Column::Status] = directionText(Direction::Out);
        // The holder's loan is still open and the item was out, so the due date on the item stays,
        // with its exact seconds, instead of being rebuilt from the loan's date.
        if (kept != left.end() && platform::sameText(before[Column::Status], directionText(Direction::Out))) {
            after[Column::Holder] = before[Column::Holder];
            after[Column::DueBack] = before[Column::DueBack];
            after[Column::DueSeconds] = before[Column::DueSeconds];
        } else {
            const LoanLeft& loan = kept != left.end() ? *kept : left.first();
            after[Column::Holder] = written(loan.userId);
            after[Column::DueBack] = written(loan.dueDate);
            // A loan gives a date without a time, so its seconds are those of midnight; a date
            // that can't be read leaves them empty.
            const std::optional<QDate> due = platform::parseShortDate(loan.dueDate);
            after[Column::DueSeconds] = due ? platform::secondsText(QDateTime(*due, QTime(0, 0))) : QStringLiteral("");
        }
    }
    // Recording ends before the stock; TimeKeeping, though recorded as a book-in too, goes on to
    // it.
    if (booking.kind == BookingKind::Recording) return after;

    // Here `units` measures the hire, not pieces: a booking of 3 must not take 3 from the stock,
    // which is set outright whatever it held.
    if (hireUnits()) {
        // Hire units: the item is either out or back.
        after[Column::Stock] = out ? QStringLiteral("0") : QStringLiteral("1");
        return after;
    }
    // An empty stock is taken as one piece before a book-out and none before a book-in, so that a
    // booking of one unit ends at 0 or 1.
    const QString stock =
        before[Column::Stock].isEmpty() ? (out ? QStringLiteral("1") : QStringLiteral("0")) : before[Column::Stock];
    const double counted = platform::leadingNumber(stock) + (out ? -booking.units : booking.units);
    after[Column::Stock] = numberText(counted);
    // A booking never takes the marker away: an item once seen with several units keeps it.
    if (!out && counted > 1) after[Column::MultiUnit] = QStringLiteral("M");
    return after;
}

// Takes the booking's result for all columns but stock and marker, where changes made since
// `before` must not be lost.
ItemBookingColumns replayedBooking(const ItemBookingColumns& current, const ItemBookingColumns& before,
                                   const ItemBookingColumns& after) {
    ItemBookingColumns replayed = after;
    // A stock that was empty before took its value from the booking's direction: nothing to count from.
    if (current[Column::Stock] != before[Column::Stock] && !before[Column::Stock].isEmpty()) {
        // Applies the booking's difference, not its total: with 5 before, 3 after and 7 now, the
        // result is 7 - 2 = 5.
        const double change =
            platform::leadingNumber(after[Column::Stock]) - platform::leadingNumber(before[Column::Stock]);
        replayed[Column::Stock] = numberText(platform::leadingNumber(current[Column::Stock]) + change);
    }
    // A booking that left the marker alone must not wipe one that the item has gained since.
    if (after[Column::MultiUnit] == before[Column::MultiUnit]) replayed[Column::MultiUnit] = current[Column::MultiUnit];
    return replayed;
}

// Takes the direction as recorded, which can differ from the booking's own: a book-out recorded as
// a book-in has no prices unless it is a till's line.
bool pricedLogRow(const Booking& booking, Direction recorded) { return recorded == Direction::Out || booking.saleLine; }

// `priced` must be the answer of `pricedLogRow` for the same booking and recorded direction: it
// decides between 14 and 10 placeholders, and `logInsertValues` asks it again for its own count.
QString logInsertStatement(bool priced) {
    if (priced) {
        return QStringLiteral(
            "insert into log (date, time, seconds, itemid, userid, username, status, dispnum, units, serial, price, "
            "discount, tax, linetax) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    }
    return QStringLiteral(
        "insert into log (date, time, seconds, itemid, userid, username, status, dispnum, units, serial) "
        "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
}

QVariantList logInsertValues(const Booking& booking, const BookingMoments& moments, Direction recorded,
                             const QString& status) {
    QVariantList values{platform::shortDate(moments.booked.date()),
                        platform::shortTime(moments.booked.time()),
                        platform::secondsText(moments.booked),
                        written(booking.itemId),
                        written(booking.userId),
                        written(booking.userName.left(kListNameLength)),
                        written(status),
                        written(booking.dispnum),
                        booking.units,
                        written(booking.serial)};
    if (pricedLogRow(booking, recorded)) {
        // Multiplying the rounded tax of one unit can miss the line's tax: 3 units at 0.33 give
        // 0.99, where a `lineTax` of 1.00 is kept as it is.
        const platform::Money lineTax =
            booking.lineTax ? *booking.lineTax : platform::Money::fromText(booking.tax) * booking.units;
        values << written(booking.price) << written(booking.discount) << written(booking.tax) << lineTax.toText();
    }
    return values;
}

QString curlistInsertStatement() {
    return QStringLiteral(
        "insert into curlist (date, time, seconds, itemid, userid, username, status, units, dispnum, serial) "
        "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
}

// Here `units` comes before `dispnum`, the reverse of the log row, so the two value lists can't be
// swapped or shared.
QVariantList curlistInsertValues(const Booking& booking, const BookingMoments& moments) {
    // Its "seconds" holds the due date as a date text: the lists show it as the due date.
    return {platform::shortDate(moments.booked.date()),
            platform::shortTime(moments.booked.time()),
            platform::shortDate(moments.due.date()),
            written(booking.itemId),
            written(booking.userId),
            written(booking.userName.left(kListNameLength)),
            directionText(booking.direction),
            booking.units,
            written(booking.dispnum),
            written(booking.serial)};
}

QString numberText(double value) {
    // Below 9e15 a double still holds each whole number exactly and fits a qint64, so the cast
    // loses nothing.
    if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 9e15) {
        return platform::integerText(static_cast<qint64>(value));
    }
    // Six decimals at most, without trailing zeros: 2.5 goes from "2.500000" to "2.5".
    QString text = QString::number(value, 'f', 6);
    while (text.endsWith(u'0')) text.chop(1);
    // The zeros stop at the point, so those of the whole part stay: a tiny 0.0000001 passes
    // through "0." and ends as "0".
    if (text.endsWith(u'.')) text.chop(1);
    return text;
}

}  // namespace ambrel::datastore
