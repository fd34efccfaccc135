#include "data/booking/PendingItems.h"

#include "core/Datastore.h"
#include "core/Init.h"
#include "data/Connections.h"
#include "data/Gateway.h"
#include "data/SchemaUpgrade.h"
#include "data/booking/Transactions.h"
#include "platform/Text.h"

#include <QSet>
#include <QUuid>

#include <tuple>

namespace ambrel::datastore {

namespace {

struct Completed {
    QString itemId;
    QString userId;
    Direction direction;
};

struct State {
    // The databases whose table is known to be there ("" none yet), and those without one.
    QString ready;
    QString unavailable;
    // Rows whose item is complete; they go with the next log transaction.
    QSet<QString> settled;
    // The row of the booking in hand, and the settled rows its transaction removes.
    QString recording;
    QSet<QString> removing;
    QList<Completed> completed;
};

State& state() {
    static State s;
    return s;
}

// The log database as the connection settings name it.
QString databaseKey() {
    return QStringLiteral("%1|%2|%3|%4|%5")
        .arg(static_cast<int>(datastore::server))
        .arg(datastore::host, datastore::host4, datastore::datalocation, init::logbase);
}

// The database server back end has no transactions and keeps its tables its own way: its bookings
// go without the table.
bool available() {
    if (datastore::server == platform::DatabaseBackend::Server) return false;
    return state().unavailable != databaseKey();
}

const QString kSelect =
    QStringLiteral("select booking, itemid, userid, direction, itembefore, itemafter from pendingitems");

// A log database of an earlier version has no table: it is made once, when a booking first needs it.
bool makeTable() {
    const QString key = databaseKey();
    if (state().ready == key) return true;
    if (state().unavailable == key) return false;
    databaseutils::dbcreatetablesB(init::logbase, QStringLiteral("pendingitems"));
    const databaseutils::Connection db = databaseutils::dbopen(init::logbase);
    bool made = false;
    if (db) {
        auto probe = databaseutils::datasqlselect(*db, kSelect);
        made = probe != nullptr;
        if (probe) probe->close();
        databaseutils::dbclose(db);
    }
    (made ? state().ready : state().unavailable) = key;
    return made;
}

struct Row {
    QString token;
    QString itemId;
    QString userId;
    Direction direction = Direction::Out;
    std::optional<ItemBookingColumns> before;
    std::optional<ItemBookingColumns> after;
};

// The rows of the table that this run does not know to be settled; nothing when it is missing.
std::optional<QList<Row>> unsettledRows() {
    const databaseutils::Connection db = databaseutils::dbopen(init::logbase);
    if (!db) return QList<Row>();
    auto records = databaseutils::datasqlselect(*db, kSelect);
    if (!records) {
        databaseutils::dbclose(db);
        return std::nullopt;
    }
    QList<Row> rows;
    for (; !records->eof(); records->moveNext()) {
        auto text = [&](const char16_t* column) {
            const auto field = records->field(QStringView(column));
            return field ? field->stringValue() : QString();
        };
        Row row{.token = text(u"booking"), .itemId = text(u"itemid"), .userId = text(u"userid")};
        if (state().settled.contains(row.token)) continue;
        row.direction = text(u"direction") == directionText(Direction::In) ? Direction::In : Direction::Out;
        row.before = ItemBookingColumns::fromJson(text(u"itembefore"));
        row.after = ItemBookingColumns::fromJson(text(u"itemafter"));
        rows.append(row);
    }
    records->close();
    databaseutils::dbclose(db);
    return rows;
}

// Brings the item of a row to its after-image when it still holds the before-image. True when the
// row is settled (the item is complete, or changed since in a way that the row does not explain).
bool settleRow(const Row& row) {
    if (!row.before || !row.after) return true;
    Transactions work;
    if (!work.begin({init::itemsbase})) return false;
    // The write lock first, so that no other writer gets between the read and the update.
    work.execute(init::itemsbase, QStringLiteral("update items set itemfield7 = itemfield7 where itemfield0 = ?"),
                 {row.itemId});
    auto records = work.select(init::itemsbase, ItemBookingColumns::selectStatement(), {row.itemId});
    if (!records) return false;
    const bool found = !records->eof();
    const ItemBookingColumns current = found ? ItemBookingColumns::fromRecord(*records) : ItemBookingColumns();
    records->close();
    records.reset();
    if (!found || current != *row.before || *row.before == *row.after) return true;
    work.execute(init::itemsbase, ItemBookingColumns::updateStatement(), row.after->updateValues(row.itemId));
    if (work.commit() != Transactions::Committed::All) return false;
    state().completed.append({.itemId = row.itemId, .userId = row.userId, .direction = row.direction});
    return true;
}

}  // namespace

void PendingItems::settle() {
    if (!available()) return;
    std::optional<QList<Row>> rows = unsettledRows();
    if (!rows) {
        // No table: nothing can be pending in it.
        std::ignore = makeTable();
        return;
    }
    state().ready = databaseKey();
    for (const Row& row : *rows) {
        if (settleRow(row)) state().settled.insert(row.token);
    }
}

bool PendingItems::completed(const QString& itemId, const QString& userId, Direction direction) {
    QList<Completed>& completed = state().completed;
    for (qsizetype n = 0; n < completed.size(); ++n) {
        const Completed& booking = completed[n];
        if (booking.direction == direction && platform::sameText(booking.itemId, itemId) &&
            platform::sameText(booking.userId, userId)) {
            completed.removeAt(n);
            return true;
        }
    }
    return false;
}

void PendingItems::record(Transactions& work, const Booking& booking, const ItemBookingColumns& before,
                          const ItemBookingColumns& after) {
    State& s = state();
    s.recording.clear();
    s.removing.clear();
    // settle() has found or made the table before any booking is recorded.
    if (!available() || s.ready != databaseKey()) return;
    for (const QString& token : std::as_const(s.settled)) {
        if (!work.execute(init::logbase, QStringLiteral("delete from pendingitems where booking = ?"), {token})) return;
        s.removing.insert(token);
    }
    const QString token = QUuid::createUuid().toString(QUuid::WithoutBraces);
    if (work.execute(init::logbase,
                     QStringLiteral("insert into pendingitems (booking, itemid, userid, direction, itembefore, "
                                    "itemafter) values (?, ?, ?, ?, ?, ?)"),
                     {token, booking.itemId, booking.userId, directionText(booking.direction), before.toJson(),
                      after.toJson()})) {
        s.recording = token;
    }
}

void PendingItems::committed(const QString& itemId) {
    State& s = state();
    // The item has moved on: a repair of an earlier booking of it says nothing about the next one.
    s.completed.removeIf([&](const Completed& booking) { return platform::sameText(booking.itemId, itemId); });
    for (const QString& token : std::as_const(s.removing)) s.settled.remove(token);
    s.removing.clear();
    if (!s.recording.isEmpty()) s.settled.insert(s.recording);
    s.recording.clear();
}

void PendingItems::reset() { state() = State(); }

}  // namespace ambrel::datastore
