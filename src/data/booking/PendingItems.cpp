#include "data/booking/PendingItems.h"

#include "core/Datastore.h"
#include "core/Init.h"
#include "data/Connections.h"
#include "data/Gateway.h"
#include "data/SchemaUpgrade.h"
#include "platform/Text.h"

#include <QSet>
#include <QUuid>

#include <optional>
#include <tuple>

namespace ambrel::datastore {

namespace {

struct Completed {
    QString itemId;
    QString userId;
    Direction direction = Direction::Out;
    bool committed = false;
};

struct State {
    // The log database whose table is known to be there, and one known to have none.
    QString ready;
    QString unavailable;
    // Rows whose item is complete; a later log transaction removes them.
    QSet<QString> settled;
    // Rows whose item the transactions in hand complete; settled once those are committed.
    QSet<QString> repairing;
    // The row of the booking in hand, and the settled rows that its transaction removes.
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

const QString kSelect =
    QStringLiteral("select booking, itemid, userid, direction, itembefore, itemafter from pendingitems");

struct Row {
    QString token;
    QString itemId;
    QString userId;
    Direction direction = Direction::Out;
    std::optional<ItemBookingColumns> before;
    std::optional<ItemBookingColumns> after;
};

// The rows that this run does not know to be settled.
QList<Row> unsettled(platform::RecordSet& records) {
    QList<Row> rows;
    for (; !records.eof(); records.moveNext()) {
        auto text = [&](const char16_t* column) {
            const auto field = records.field(QStringView(column));
            return field ? field->stringValue() : QString();
        };
        Row row{.token = text(u"booking"), .itemId = text(u"itemid"), .userId = text(u"userid")};
        if (state().settled.contains(row.token) || state().repairing.contains(row.token)) continue;
        row.direction = text(u"direction") == directionText(Direction::In) ? Direction::In : Direction::Out;
        row.before = ItemBookingColumns::fromJson(text(u"itembefore"));
        row.after = ItemBookingColumns::fromJson(text(u"itemafter"));
        rows.append(row);
    }
    records.close();
    return rows;
}

}  // namespace

bool PendingItems::prepare() {
    // The database server back end keeps its tables its own way, and has no transactions.
    if (datastore::server == platform::DatabaseBackend::Server) return false;
    State& s = state();
    const QString key = databaseKey();
    if (s.ready == key) return true;
    if (s.unavailable == key) return false;
    auto probe = [] {
        databaseutils::OpenDatabase db(init::logbase);
        if (!db) return false;
        auto records = databaseutils::datasqlselect(*db, kSelect);
        if (records) records->close();
        db.close();
        return records.ok();
    };
    bool there = probe();
    if (!there) {
        // Without the table bookings go on as before it was there; the bookings themselves tell
        // of a log database that fails.
        std::ignore = databaseutils::dbcreatetablesB(init::logbase, QStringLiteral("pendingitems"));
        there = probe();
    }
    (there ? s.ready : s.unavailable) = key;
    return there;
}

void PendingItems::settle(Transactions& work) {
    if (state().ready != databaseKey()) return;
    auto records = work.select(init::logbase, kSelect);
    if (!records) return;
    for (const Row& row : unsettled(*records)) {
        if (!row.before || !row.after) {
            state().settled.insert(row.token);
            continue;
        }
        auto item = work.selectForUpdate(init::itemsbase, ItemBookingColumns::selectStatement(), {row.itemId});
        if (!item) return;
        const bool found = !item->eof();
        const ItemBookingColumns current = found ? ItemBookingColumns::fromRecord(*item) : ItemBookingColumns();
        item->close();
        // An item that is complete, gone, or changed since in a way that the row does not explain
        // needs nothing more.
        if (!found || current != *row.before || *row.before == *row.after) {
            state().settled.insert(row.token);
            continue;
        }
        work.execute(init::itemsbase, ItemBookingColumns::updateStatement(), row.after->updateValues(row.itemId));
        state().repairing.insert(row.token);
        state().completed.append({.itemId = row.itemId, .userId = row.userId, .direction = row.direction});
    }
}

void PendingItems::settle() {
    if (!prepare()) return;
    // A look first, outside any transaction: normally nothing is pending.
    {
        databaseutils::OpenDatabase db(init::logbase);
        if (!db) return;
        auto records = databaseutils::datasqlselect(*db, kSelect);
        const bool pending = records && !unsettled(*records).isEmpty();
        db.close();
        if (!pending) return;
    }
    Transactions work;
    if (!work.begin({init::logbase, init::itemsbase})) return;  // the booking that follows tells why
    settle(work);
    finished(work.commit(), QString());
}

bool PendingItems::interrupted(const QString& itemId, const QString& userId, Direction direction) {
    settle();
    return completed(itemId, userId, direction);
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
    // One transaction over both databases leaves no booking between them.
    if (s.ready != databaseKey() || work.single()) return;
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

void PendingItems::finished(Transactions::Committed committed, const QString& itemId) {
    State& s = state();
    // The log's own changes are in with its commit, whether or not the items followed.
    if (committed != Transactions::Committed::None) {
        for (const QString& token : std::as_const(s.removing)) s.settled.remove(token);
    }
    if (committed == Transactions::Committed::All) {
        s.settled += s.repairing;
        if (!s.recording.isEmpty()) s.settled.insert(s.recording);
        for (Completed& booking : s.completed) booking.committed = true;
        // The item has moved on: a repair of an earlier booking of it says nothing about the next.
        if (!itemId.isEmpty()) {
            s.completed.removeIf([&](const Completed& booking) { return platform::sameText(booking.itemId, itemId); });
        }
    } else {
        s.completed.removeIf([](const Completed& booking) { return !booking.committed; });
    }
    s.repairing.clear();
    s.recording.clear();
    s.removing.clear();
}

void PendingItems::reset() { state() = State(); }

}  // namespace ambrel::datastore
