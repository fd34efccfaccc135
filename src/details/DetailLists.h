#pragma once

#include "platform/Result.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The five lists of the item page's detail panel, each read afresh from the log database for the
// item on screen: booking history, location history, current holders, components, reservations.
// They only read; the item page shows what they return in its list.
namespace ambrel::databaseentry {

// The kind of record that column 2 of a list's rows names; a double click opens it by that ID.
enum class RowRecord { User, Location, Item };

// The rows of one list and what it does to the holder line.
struct DetailList {
    QStringList headings;     // columns 0 on; a list shorter than the columns leaves the rest blank
    QList<QStringList> rows;  // cells from column 0; one row of single blanks when nothing is listed
    RowRecord rowRecord = RowRecord::User;
    std::optional<QString> holder;  // the holder line's new text, when the list renews it
    // Why the list or the holder could not be read (the database could not be opened, a query was
    // refused); the list then holds only its placeholder row.
    platform::Status status = platform::Status::success();
};

// The texts of the date boxes; the range applies when both hold more than blanks.
struct DateRange {
    QString start;
    QString end;
};

// The lists that show at most this many rows (all but the holders).
inline constexpr int kDetailRowCap = 200;

// The item's bookings, within the date range or else ordered by the sort column ("seconds");
// also renews the holder line from the user whose ID is holderId (the item's holder field).
DetailList getitemhistory(const QString& itemId, const QString& sortColumn, const DateRange& range,
                          const QString& holderId);
// The item's location moves within the date range.
DetailList getlocationhistory(const QString& itemId, const DateRange& range);
// Who holds the item now, every holder.
DetailList getitemusers(const QString& itemId);
// The components of a master item.
DetailList getcomponentlist(const QString& masterItemId);
// The reservations waiting for the item; also renews the holder line.
DetailList getreservationlist(const QString& itemId, const QString& holderId);

// The holder line: title, first name and surname of that user, joined by blanks; empty when the
// ID is empty or names no user, or (with why) when the user cannot be read.
platform::Result<QString> holderName(const QString& userId);

}  // namespace ambrel::databaseentry
