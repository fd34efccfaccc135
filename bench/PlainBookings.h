/*
 * Books an item in or out with directly prepared SQLite statements, as the reference time for a
 * benchmark. One object holds two named connections, to the log file and the items file, from
 * construction to destruction. Each booking commits its log, curlist and pendingitems rows first,
 * then updates the item's row in a second transaction. The pending id carried between calls ties
 * each booking to the one before.
 */
#pragma once

#include "core/Init.h"
#include "data/booking/Booking.h"
#include "data/booking/BookingRecords.h"
#include "platform/Dates.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QUuid>
#include <QVariantList>

namespace ambrel::bench {

using datastore::Booking;
using datastore::Direction;

// The rows of the booking step, written by plain statements on connections opened once.
class PlainBookings {
public:
    // Both files must already hold their tables, since nothing here creates them. The connection
    // names are fixed, so only one object should exist at a time.
    explicit PlainBookings(const QString& folder) {
        log_ = open(QStringLiteral("plainlog"), folder + u'/' + init::logbase + QStringLiteral(".amb"));
        items_ = open(QStringLiteral("plainitems"), folder + u'/' + init::itemsbase + QStringLiteral(".amb"));
    }
    ~PlainBookings() {
        log_.close();
        items_.close();
        // Qt wants no QSqlDatabase handle left on a connection when it is removed, so the members
        // are emptied first.
        log_ = QSqlDatabase();
        items_ = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("plainlog"));
        QSqlDatabase::removeDatabase(QStringLiteral("plainitems"));
    }

    bool book(const Booking& booking) {
        const datastore::BookingMoments moments = datastore::bookingMoments(booking);
        const bool out = booking.direction == Direction::Out;
        // From here `ok` short-circuits: after the first failure no later statement or commit
        // runs.
        bool ok = log_.transaction();
        ok = ok && run(log_, datastore::logInsertStatement(datastore::pricedLogRow(booking, booking.direction)),
                       datastore::logInsertValues(booking, moments, booking.direction,
                                                  datastore::directionText(booking.direction)));
        if (out) {
            ok = ok && run(log_, datastore::curlistInsertStatement(), datastore::curlistInsertValues(booking, moments));
        } else {
            ok = ok && run(log_, QStringLiteral("delete from curlist where itemid = ? and userid = ? and units = ?"),
                           {booking.itemId, booking.userId, booking.units});
        }
        // The pending row of this booking replaces the one of the booking before.
        ok = ok && run(log_, QStringLiteral("delete from pendingitems where booking = ?"), {previous_});
        // On the first call previous_ was still null, so the delete above matched nothing. From
        // now on it names the row inserted next.
        previous_ = QUuid::createUuid().toString(QUuid::WithoutBraces);
        ok = ok && run(log_,
                       QStringLiteral("insert into pendingitems (booking, itemid, userid, direction, itembefore, "
                                      "itemafter) values (?, ?, ?, ?, ?, ?)"),
                       {previous_, booking.itemId, booking.userId, datastore::directionText(booking.direction),
                        QStringLiteral("[]"), QStringLiteral("[]")});
        ok = ok && log_.commit();
        ok = ok && items_.transaction();
        // Going out sets itemfield29 to "0" and itemfield12 to the user; otherwise they become "1"
        // and a null string. The last value, the item's id, picks the row.
        ok = ok &&
             run(items_,
                 QStringLiteral("update items set itemfield7 = ?, itemfield9 = ?, itemfield10 = ?, itemfield11 = ?, "
                                "itemfield12 = ?, itemfield13 = ?, itemfield14 = ?, itemfield17 = ?, itemfield18 = ?, "
                                "itemfield29 = ? where itemfield0 = ?"),
                 {datastore::directionText(booking.direction), booking.dueBack,
                  platform::shortDate(moments.booked.date()), platform::shortTime(moments.booked.time()),
                  out ? booking.userId : QString(), platform::shortDate(moments.booked.date()),
                  platform::shortTime(moments.booked.time()), platform::secondsText(moments.due),
                  platform::secondsText(moments.booked), out ? QStringLiteral("0") : QStringLiteral("1"),
                  booking.itemId});
        return ok && items_.commit();
    }

private:
    // A failed open is not reported here; it shows when transaction() fails and book returns
    // false.
    static QSqlDatabase open(const QString& name, const QString& file) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        db.open();
        return db;
    }
    // Values bind by position, so their order must follow the question marks. True means the
    // statement ran, even if it matched no row.
    static bool run(QSqlDatabase& db, const QString& statement, const QVariantList& values) {
        QSqlQuery query(db);
        query.prepare(statement);
        for (const QVariant& value : values) query.addBindValue(value);
        return query.exec();
    }

    QSqlDatabase log_;
    QSqlDatabase items_;
    QString previous_;
};

}  // namespace ambrel::bench
