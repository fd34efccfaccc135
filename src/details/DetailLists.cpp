/*
 * Reads the detail lists of an item from the log database. Each list function describes its table,
 * columns, order and limit in a ListRecipe, and fill turns that into one select, copies the rows
 * into text cells and records a failure in the list's status. The two lists that renew the holder
 * line look the holder up in the user database first, then read their rows even if that failed.
 * Databases are opened for each call and closed before it returns, so nothing is kept between
 * calls.
 */
#include "details/DetailLists.h"

#include "core/Init.h"
#include "data/Connections.h"
#include "data/Gateway.h"
#include "data/records/RecordByKey.h"
#include "platform/Dates.h"
#include "platform/RecordSet.h"
#include "platform/Text.h"

#include <array>

namespace ambrel::databaseentry {

namespace {

// One list on the shared frame: its headings, table, the columns of its cells and how it is
// limited.
struct ListRecipe {
    QString headings;  // separated by Tab
    QString table;
    QString keyColumn;  // the column that holds the item's ID
    QStringList cells;
    // Blank cells in the single row shown when nothing is listed.
    int placeholderCells = 7;
    int cap = kDetailRowCap;  // 0: every row
    bool dateRange = false;
    QString orderBy;  // when no range is in force
    RowRecord rowRecord = RowRecord::User;
};

// The columns a booking history may be ordered by: the log table's own.
constexpr std::array<QStringView, 9> kLogColumns = {u"itemid",   u"seconds", u"date",  u"time",   u"userid",
                                                    u"username", u"status",  u"units", u"dispnum"};

// An order by column cannot be bound as a value and goes into the statement as text, so only a
// name from kLogColumns is let through, in the table's own spelling. Any other request gives an
// empty text, which leaves the rows unordered.
QString orderColumn(const QString& requested) {
    for (const QStringView column : kLogColumns) {
        if (platform::sameText(column, requested)) return column.toString();
    }
    return {};
}

// A bound of the range: the day's first moment for the start, its last for the end, as the
// seconds count text that the log rows hold. A text that is no date stands for the present moment.
QString boundText(const QString& typed, bool endOfDay) {
    const std::optional<QDate> day = platform::parseShortDate(typed.trimmed());
    if (!day) return platform::secondsText(platform::now());
    // The same date in both boxes covers that whole day: the bounds lie 86,399 seconds apart and
    // the query includes both.
    return platform::secondsText(platform::secondsSince1904(*day, endOfDay ? QTime(23, 59, 59) : QTime(0, 0)));
}

bool rangeInForce(const DateRange& range) { return !range.start.trimmed().isEmpty() && !range.end.trimmed().isEmpty(); }

// A column the table does not have gives an empty cell and no error, so a misspelt name in a
// recipe shows only as a blank column.
QString text(const platform::RecordSet& rows, const QString& column) {
    const std::optional<platform::DatabaseField> field = rows.field(column);
    return field ? field->stringValue() : QString();
}

DetailList fill(const ListRecipe& recipe, const QString& itemId, const DateRange& range) {
    DetailList list{.headings = recipe.headings.split(u'\t'), .rowRecord = recipe.rowRecord};
    // Table and column names come from the recipes and are put in as text; the item's ID is bound
    // as a value.
    QString statement = QStringLiteral("select * from %1 where %2 = ?").arg(recipe.table, recipe.keyColumn);
    QVariantList values{itemId};
    if (recipe.dateRange && rangeInForce(range)) {
        // Both the column and the bounds are text: ten-digit counts compare correctly as text.
        statement += QStringLiteral(" and seconds >= ? and seconds <= ?");
        values << boundText(range.start, false) << boundText(range.end, true);
    } else if (!recipe.orderBy.isEmpty()) {
        statement += QStringLiteral(" order by ") + recipe.orderBy;
    }

    if (databaseutils::OpenDatabase db{init::logbase}) {
        if (const auto rows = databaseutils::datasqlselect(*db, statement, values)) {
            // The cap is tested before a row is copied, so reading stops at exactly 200 rows; a
            // cap of 0 skips the test.
            while (!rows->eof() && (recipe.cap == 0 || list.rows.size() < recipe.cap)) {
                QStringList cells;
                for (const QString& column : recipe.cells) cells << text(*rows, column);
                list.rows << cells;
                rows->moveNext();
            }
            rows->close();
        } else {
            list.status = rows.status();
        }
        db.close();
    } else {
        list.status = db.status();
    }
    // Also reached after a failure, so the row count cannot tell an empty list from an unread one;
    // the status does.
    if (list.rows.isEmpty()) list.rows << QStringList(recipe.placeholderCells, QStringLiteral(" "));
    return list;
}

// The holder line renewed; a holder who cannot be read is told before the list's own failure.
void renewHolder(DetailList& list, const platform::Result<QString>& holder) {
    // Set even when the holder could not be read, which blanks the line; lists that never come
    // here leave it unset.
    list.holder = holder.valueOr(QString());
    list.status = list.status.after(holder.status());
}

// In the order of the history's headings. The user ID must stay at position 2, the column a double
// click opens the record by.
const QStringList kBookingCells = {QStringLiteral("date"),     QStringLiteral("time"),   QStringLiteral("userid"),
                                   QStringLiteral("username"), QStringLiteral("status"), QStringLiteral("units"),
                                   QStringLiteral("dispnum")};

}  // namespace

// An empty ID returns before any database is opened, and an ID without a row leaves the name
// empty. The blanks between the parts are added even when a part is empty, so a user without a
// title gets a leading blank.
platform::Result<QString> holderName(const QString& userId) {
    if (userId.isEmpty()) return QString();
    databaseutils::OpenDatabase db(init::userbase);
    if (!db) return db.status();
    platform::Result<QString> name = QString();
    if (const auto rows = datastore::selectByKey(*db, datastore::recordKind(datastore::RecordKind::User), userId)) {
        if (!rows->eof()) {
            name = text(*rows, QStringLiteral("userfield1")) + u' ' + text(*rows, QStringLiteral("userfield2")) + u' ' +
                   text(*rows, QStringLiteral("userfield3"));
        }
        rows->close();
    } else {
        name = rows.status();
    }
    db.close();
    return name;
}

// A date range in force takes precedence over the sort column: the statement then has no order by
// at all.
DetailList getitemhistory(const QString& itemId, const QString& sortColumn, const DateRange& range,
                          const QString& holderId) {
    const platform::Result<QString> holder = holderName(holderId);
    DetailList list = fill({.headings = QStringLiteral("Date\tTime\tUserID\tName\tStatus\tUnits\tRef"),
                            .table = QStringLiteral("log"),
                            .keyColumn = QStringLiteral("itemid"),
                            .cells = kBookingCells,
                            .dateRange = true,
                            .orderBy = orderColumn(sortColumn)},
                           itemId, range);
    renewHolder(list, holder);
    return list;
}

// Column 2 holds the location's ID here, hence RowRecord::Location. No order is asked for, with or
// without a range.
DetailList getlocationhistory(const QString& itemId, const DateRange& range) {
    return fill(
        {.headings = QStringLiteral("Date\tTime\tLocationID\tName\t \t \t \t"),
         .table = QStringLiteral("loclist"),
         .keyColumn = QStringLiteral("itemid"),
         .cells = {QStringLiteral("date"), QStringLiteral("time"), QStringLiteral("locid"), QStringLiteral("username")},
         .dateRange = true,
         .rowRecord = RowRecord::Location},
        itemId, range);
}

// The cap of 0 lifts the row limit so that no holder is left out. The empty range passed on has no
// effect, as the recipe leaves dateRange off.
DetailList getitemusers(const QString& itemId) {
    // The due-back date stands in the seconds column of this table.
    return fill({.headings = QStringLiteral("Booked\tDue\tUserID\tName\tQuantity\tRef\t "),
                 .table = QStringLiteral("curlist"),
                 .keyColumn = QStringLiteral("itemid"),
                 .cells = {QStringLiteral("date"), QStringLiteral("seconds"), QStringLiteral("userid"),
                           QStringLiteral("username"), QStringLiteral("units"), QStringLiteral("dispnum")},
                 .placeholderCells = 6,
                 .cap = 0},
                itemId, {});
}

// Rows are found by the master's ID, while column 2 shows the component's own ID, so a double
// click opens the component.
DetailList getcomponentlist(const QString& masterItemId) {
    return fill({.headings = QStringLiteral("Date\tTime\tItemID\tItem Name\t \t \t \t"),
                 .table = QStringLiteral("complist"),
                 .keyColumn = QStringLiteral("masteritemid"),
                 .cells = {QStringLiteral("date"), QStringLiteral("time"), QStringLiteral("itemid"),
                           QStringLiteral("itename"), QStringLiteral("username")},
                 .rowRecord = RowRecord::Item},
                masterItemId, {});
}

// Reservations with the same seconds count are ordered by arrival. Because the rows are sorted
// before the cap cuts them, a longer queue shows its first 200.
DetailList getreservationlist(const QString& itemId, const QString& holderId) {
    const platform::Result<QString> holder = holderName(holderId);
    DetailList list = fill({.headings = QStringLiteral("Date\tTime\tUserID\tName\t \t \t "),
                            .table = QStringLiteral("reservelist"),
                            .keyColumn = QStringLiteral("itemid"),
                            .cells = {QStringLiteral("date"), QStringLiteral("time"), QStringLiteral("userid"),
                                      QStringLiteral("username")},
                            // The queue's own order: first come, first served.
                            .orderBy = QStringLiteral("seconds, arrival")},
                           itemId, {});
    renewHolder(list, holder);
    return list;
}

}  // namespace ambrel::databaseentry
