#pragma once

#include "core/BookingMode.h"
#include "data/booking/Booking.h"
#include "platform/RecordSet.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>

// What a booking leaves behind: a row of the log, the current-loan row of the item and user
// (curlist), and the booking columns of the item's row. Every reader of these records (the checks,
// the booking screen's lists, the item history, the reports) relies on the forms written here.
namespace ambrel::datastore {

// The log, the loan, reservation and location-move lists keep the first 90 characters of a name:
// their columns hold no more on the back ends that enforce widths.
constexpr int kListNameLength = 90;

// When the booking was made (a handheld batch line's own time stamp) and when it is due back (the
// booking's own moment when no date was given).
struct BookingMoments {
    QDateTime booked;
    QDateTime due;
};

// The moments of a booking made now (or at its batch line's time stamp), due back as its text says.
BookingMoments bookingMoments(const Booking& booking);

// The status word of a book-in: the process word in the operation manager mode, the stage in the process manager mode,
// otherwise "IN".
QString bookInStatus(const BookingModeRow& mode, const QString& stage);

// The booking columns of an item's row: status, due-back text, booked date and time, holder, changed
// date and time, due-back and booked seconds, units in stock and the multi-unit marker. A NULL
// column is a null text.
class ItemBookingColumns {
public:
    enum Column {
        Status,
        DueBack,
        BookedDate,
        BookedTime,
        Holder,
        ChangedDate,
        ChangedTime,
        DueSeconds,
        BookedSeconds,
        Stock,
        MultiUnit,
        Count
    };

    // The item columns, status to stock units, in the order of Column.
    static const QStringList& names();
    // Selects the columns of one item (the ID bound); updates them (the values, then the ID).
    static QString selectStatement();
    static QString updateStatement();

    // From the current row of a record set of selectStatement().
    static ItemBookingColumns fromRecord(const platform::RecordSet& records);
    // The JSON array that pendingitems keeps; nothing for text that is no such array.
    static std::optional<ItemBookingColumns> fromJson(const QString& text);
    QString toJson() const;

    const QString& operator[](Column column) const { return values_[column]; }
    QString& operator[](Column column) { return values_[column]; }
    // The values of updateStatement() for the item.
    QVariantList updateValues(const QString& itemId) const;

    friend bool operator==(const ItemBookingColumns&, const ItemBookingColumns&) = default;

private:
    QStringList values_ = QStringList(Count);
};

// A current loan of the item that a book-in leaves: its user and its due date as the loan list
// keeps it.
struct LoanLeft {
    QString userId;
    QString dueDate;
};

// The item's booking columns after the booking. `before` holds the stock read right before the
// write, so that a booking made meanwhile is counted. A book-in that leaves loans of the item
// (`left`, where the loans decide) keeps it out with a holder who still has units: the one before
// when that one does, with the due date it had, else the first of them.
ItemBookingColumns itemAfterBooking(const ItemBookingColumns& before, const Booking& booking,
                                    const BookingMoments& moments, const BookingModeRow& mode,
                                    const QList<LoanLeft>& left = {});

// The change of the booking that turned `before` into `after`, made on the item as it stands now
// (`current`, perhaps written meanwhile): the booking's status, holder and dates, and its change of
// stock counted from the stock there is now.
ItemBookingColumns replayedBooking(const ItemBookingColumns& current, const ItemBookingColumns& before,
                                   const ItemBookingColumns& after);

// Whether the log row carries the line's price, discount and tax: every book-out's, and a till's
// book-in's (a return's), whose document shows what the till took back.
bool pricedLogRow(const Booking& booking, Direction recorded);
// The log row: with the price columns, or the book-in form (10 columns, with the status word).
QString logInsertStatement(bool priced);
QVariantList logInsertValues(const Booking& booking, const BookingMoments& moments, Direction recorded,
                             const QString& status);
// A new current-loan row.
QString curlistInsertStatement();
QVariantList curlistInsertValues(const Booking& booking, const BookingMoments& moments);

// A computed number as the records write it: a whole number without a decimal point.
QString numberText(double value);

}  // namespace ambrel::datastore
