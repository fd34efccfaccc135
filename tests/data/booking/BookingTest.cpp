/*
 * Surrounds a booking test with known state: fresh databases, a page, till and handheld held by
 * the fixture, and a fixed group of settings. A test adds users, items, locations and reservations
 * through the insert helpers, books, then reads the outcome back as plain text. Reads go through
 * one query helper, which opens its own connection each time and so sees what the tables hold, not
 * what a booking reported. Teardown undoes the registrations, as they live outside the fixture
 * object.
 */
#include "data/booking/BookingTest.h"

#include "core/Init.h"
#include "core/MainMod.h"
#include "data/Connections.h"
#include "data/Gateway.h"
#include "data/Transactions.h"
#include "data/booking/LostAnswers.h"
#include "data/booking/PendingItems.h"
#include "data/booking/TransactionNumbers.h"
#include "desk/MainWindowFields.h"

namespace ambrel::testing {

void BookingTest::SetUp() {
    BackendTest::SetUp();
    // A fatal assertion in the base set-up only leaves that function, so without this check the
    // steps below would run on a back end that failed to come up.
    if (HasFatalFailure()) return;
    setUpDatabases();
    datastore::PendingItems::reset();
    // The desk is handed pointers to members of this fixture, valid only as long as the fixture
    // lives; TearDown must take them back.
    desk::setMainWindowFields(&page_);
    desk::setSaleLines(&till_);
    desk::setHandheldBatch(&batch_);
    // The settings of an installation without a settings file.
    setting(QStringLiteral("bookingmode"), 0);
    setting(QStringLiteral("confirmbooking"), false);
    setting(QStringLiteral("copyloc"), false);
    setting(QStringLiteral("dispnumpre"), QString());
    setting(QStringLiteral("dispnumbody"), QStringLiteral("1"));
    setting(QStringLiteral("duedatequantity"), QStringLiteral("Do not evaluate"));
    setting(QStringLiteral("loanperiod"), QStringLiteral("30"));
    setting(QStringLiteral("multiitem"), false);
    setting(QStringLiteral("processname"), QStringLiteral("Done"));
}

// Runs even when SetUp stopped early, so each step here must also work with nothing registered. A
// hook or pending item left behind would reach the next test in the same process.
void BookingTest::TearDown() {
    desk::setMainWindowFields(nullptr);
    desk::setSaleLines(nullptr);
    desk::setHandheldBatch(nullptr);
    datastore::Transactions::setBetweenCommitsHook({});
    datastore::PendingItems::reset();
    datastore::forgetLostAnswers();
    datastore::forgetHeldTransactionNumber();
    BackendTest::TearDown();
}

void BookingTest::setting(const QString& key, const QVariant& value) { init::prefsdictionary.setValue(key, value); }

void BookingTest::addUser(const QString& id, const QString& title, const QString& name, const QString& surname,
                          const QString& balance) {
    execute(
        init::userbase,
        QStringLiteral("insert into users (userfield0, userfield1, userfield2, userfield3, userfield24) values (?, ?, "
                       "?, ?, ?)"),
        {id, title, name, surname, balance});
}

void BookingTest::addItem(const QString& id, const QString& status, const QString& stock) {
    execute(init::itemsbase, QStringLiteral("insert into items (itemfield0, itemfield7, itemfield29) values (?, ?, ?)"),
            {id, status, stock});
}

void BookingTest::addLocation(const QString& id, const QString& name, const QString& place) {
    execute(init::locbase, QStringLiteral("insert into locations (locfield0, locfield1, locfield2) values (?, ?, ?)"),
            {id, name, place});
}

// Date and time are the same in each row, so only the seconds and the arrival can put reservations
// in order. A missing arrival is bound as a null of integer type, which stores NULL and not 0.
void BookingTest::addReservation(const QString& item, const QString& user, const QString& name, qint64 seconds,
                                 std::optional<qint64> arrival) {
    execute(init::logbase,
            QStringLiteral("insert into reservelist (date, time, seconds, itemid, userid, username, status, dispnum, "
                           "units, arrival) values ('01/01/2026', '09:00', ?, ?, ?, ?, 'Res', '0', 1, ?)"),
            {QString::number(seconds), item, user, name,
             arrival ? QVariant(*arrival) : QVariant(QMetaType::fromType<qint64>())});
}

void BookingTest::typeIds(const QString& user, const QString& item) {
    page_.setText(desk::Field::userid, user);
    page_.setText(desk::Field::itemid, item);
}

// A failed open or query marks the test as failed but still returns an empty list, so callers need
// no error path of their own.
QList<QStringList> BookingTest::rows(const QString& database, const QString& statement, const QVariantList& values) {
    QList<QStringList> result;
    databaseutils::OpenDatabase db(database);
    EXPECT_TRUE(db);
    if (!db) return result;
    auto records = databaseutils::datasqlselect(*db, statement, values);
    EXPECT_TRUE(records) << statement.toStdString() << ": " << db->errorMessage().toStdString();
    for (; records && !records->eof(); records->moveNext()) {
        QStringList row;
        // Column positions start at 1, so a three-column row is read at 1, 2 and 3.
        for (int position = 1; position <= records->fieldCount(); ++position) {
            const QVariant value = records->value(position);
            // Without the marker, NULL and an empty text would both read as "".
            row.append(value.isNull() ? QStringLiteral("<null>") : value.toString());
        }
        result.append(row);
    }
    if (records) records->close();
    db.close();
    return result;
}

// A placeholder can bind a value but not a column name, so the column goes into the statement's
// text and must be a real column.
QString BookingTest::itemColumn(const QString& item, const QString& column) {
    const auto found =
        rows(init::itemsbase, QStringLiteral("select %1 from items where itemfield0 = ?").arg(column), {item});
    // "<no item>" means no row was found, while "<null>" means the row exists with NULL in that
    // column.
    return found.isEmpty() ? QStringLiteral("<no item>") : found.first().first();
}

// One unit lent to U1 and returned gives "OUT 1 U1", then "IN 1 U1". Rows with equal seconds have
// no guaranteed order.
QStringList BookingTest::logOf(const QString& item) {
    QStringList lines;
    for (const QStringList& row :
         rows(init::logbase, QStringLiteral("select status, units, userid from log where itemid = ? order by seconds"),
              {item})) {
        lines.append(row.join(u' '));
    }
    return lines;
}

// Sorted by user and not by time, so two units with U1 and one with U2 read "U1 2", "U2 1" whoever
// borrowed first.
QStringList BookingTest::loansOf(const QString& item) {
    QStringList lines;
    for (const QStringList& row :
         rows(init::logbase, QStringLiteral("select userid, units from curlist where itemid = ? order by userid"),
              {item})) {
        lines.append(row.join(u' '));
    }
    return lines;
}

}  // namespace ambrel::testing
