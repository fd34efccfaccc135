#include "data/booking/PendingItems.h"

#include "core/Datastore.h"
#include "core/Init.h"
#include "data/Connections.h"
#include "data/Gateway.h"
#include "data/SchemaUpgrade.h"
#include "data/booking/RecordChange.h"
#include "platform/Numbers.h"
#include "platform/Text.h"

#include <QHash>
#include <QSet>
#include <QUuid>

#include <algorithm>
#include <optional>
#include <tuple>

namespace ambrel::datastore {

namespace {

struct State {
    // The databases whose tables are known to be there, and those known to have none.
    QString ready;
    QString unavailable;
};

State& state() {
    static State s;
    return s;
}

// The log and items databases as the connection settings name them.
QString databaseKey() {
    return QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
        .arg(static_cast<int>(datastore::server))
        .arg(datastore::host, datastore::host4, datastore::datalocation, init::logbase, init::itemsbase,
             init::userbase);
}

// The booking of the row that holds the last number given to a pending row: no booking's token
// ("t" and a UUID) is ever this word.
const QString kSequence = QStringLiteral("sequence");
const QString kPending = QStringLiteral(
    "select booking, seq, itemid, userid, direction, itembefore, itemafter from pendingitems where booking <> ? "
    "order by seq");
const QString kLastSequence = QStringLiteral("select seq from pendingitems where booking = ?");
const QString kNumbers = QStringLiteral("select prefix, body from dispnumber");

QString marksStatement(const QString& table) { return QStringLiteral("select booking from ") + table; }

}  // namespace

struct PendingRow {
    QString token;
    QString itemId;  // the booking's item, or the record changed
    QString userId;
    Direction direction = Direction::Out;
    std::optional<ItemBookingColumns> before;
    std::optional<ItemBookingColumns> after;
    // A record change's row (its kind in the direction column), and what it holds.
    bool isChange = false;
    std::optional<RecordChange> change;
    // The database of the record, whose marks tell whether it was reached.
    QString database;
};

namespace {

QString text(const platform::RecordSet& records, QStringView column) {
    const auto field = records.field(column);
    return field && !field->isNull() ? field->stringValue() : QString();
}

QList<PendingRow> pendingRows(platform::RecordSet& records, qint64& lastSequence) {
    QList<PendingRow> rows;
    for (; !records.eof(); records.moveNext()) {
        lastSequence = std::max(lastSequence, platform::leadingInteger(text(records, u"seq")));
        const QString kind = text(records, u"direction");
        PendingRow row{.token = text(records, u"booking"),
                       .itemId = text(records, u"itemid"),
                       .userId = text(records, u"userid"),
                       .direction = kind == directionText(Direction::In) ? Direction::In : Direction::Out,
                       .database = init::itemsbase};
        if (kind == directionText(Direction::In) || kind == directionText(Direction::Out) || kind.isEmpty()) {
            row.before = ItemBookingColumns::fromJson(text(records, u"itembefore"));
            row.after = ItemBookingColumns::fromJson(text(records, u"itemafter"));
        } else {
            row.isChange = true;
            row.change = RecordChange::fromRow(kind, row.itemId, text(records, u"itemafter"));
            row.database = row.change ? row.change->database() : QString();
        }
        rows.append(std::move(row));
    }
    records.close();
    return rows;
}

QSet<QString> tokens(platform::RecordSet& records) {
    QSet<QString> found;
    for (; !records.eof(); records.moveNext()) found.insert(text(records, u"booking"));
    records.close();
    return found;
}

QString rowText(const PendingRow& row) {
    if (row.change) return row.change->text();
    if (row.isChange) return QStringLiteral("A change of ") + row.itemId;
    return bookingText(row.itemId, row.direction, row.userId);
}

// The tokens of a select on a database opened for it; nothing when it cannot be read.
std::optional<QSet<QString>> look(const QString& database, const QString& statement) {
    databaseutils::OpenDatabase db(database);
    if (!db) return std::nullopt;
    std::optional<QSet<QString>> found;
    if (auto records = databaseutils::datasqlselect(*db, statement)) found = tokens(*records);
    return found;
}

}  // namespace

std::optional<qint64> largestNumber(platform::RecordSet& records, QStringView column) {
    std::optional<qint64> last;
    for (; !records.eof(); records.moveNext()) {
        last = std::max(last.value_or(0), platform::leadingInteger(text(records, column)));
    }
    records.close();
    return last;
}

bool PendingItems::prepare() {
    // The database server back end keeps its tables its own way, and has no transactions.
    if (datastore::server == platform::DatabaseBackend::Server) return false;
    State& s = state();
    const QString key = databaseKey();
    if (s.ready == key) return true;
    if (s.unavailable == key) return false;
    auto probe = [] {
        return look(init::logbase, QStringLiteral("select booking, seq, itemid, userid, direction, itembefore, "
                                                  "itemafter from pendingitems"))
                   .has_value() &&
               look(init::itemsbase, marksStatement(markTableOf(init::itemsbase))).has_value() &&
               look(init::userbase, marksStatement(markTableOf(init::userbase))).has_value() &&
               look(init::logbase, kNumbers).has_value();
    };
    bool there = probe();
    if (!there) {
        // Without the tables bookings still go on, only a booking that a crash interrupts is not
        // completed later; the bookings themselves tell of a database that fails.
        std::ignore = databaseutils::dbcreatetablesB(init::logbase, QStringLiteral("pendingitems"));
        std::ignore = databaseutils::dbcreatetablesB(init::itemsbase, QStringLiteral("bookeditems"));
        std::ignore = databaseutils::dbcreatetablesB(init::userbase, QStringLiteral("bookedusers"));
        std::ignore = databaseutils::dbcreatetablesB(init::logbase, QStringLiteral("dispnumber"));
        there = probe();
    }
    (there ? s.ready : s.unavailable) = key;
    return there;
}

platform::Status PendingItems::settle() {
    if (!prepare()) return platform::Status::success();
    // A look first, outside any transaction: normally only the last booking's rows are there, and
    // it reached its item.
    {
        auto pending = look(init::logbase, QStringLiteral("select booking from pendingitems"));
        auto reached = look(init::itemsbase, marksStatement(markTableOf(init::itemsbase)));
        const auto reachedUsers = look(init::userbase, marksStatement(markTableOf(init::userbase)));
        if (pending) pending->remove(kSequence);
        if (reached && reachedUsers) reached->unite(*reachedUsers);
        if (!pending || !reached || !reachedUsers || reached->contains(*pending)) return platform::Status::success();
    }
    Transactions work;
    if (const platform::Status begun = work.begin({init::logbase, init::itemsbase, init::userbase}); !begun) {
        return platform::Status::success().note(platform::withCause(
            QStringLiteral("A booking that was interrupted before it was complete could not be completed yet."),
            begun.reason()));
    }
    PendingItems pending(work);
    const platform::Status notes = pending.complete(true);
    if (work.commit() == Transactions::Committed::All) return notes;
    return platform::Status::success().note(platform::withCause(
        QStringLiteral("A booking that was interrupted before it was complete could not be completed yet."),
        work.cause()));
}

void PendingItems::reset() { state() = State(); }

QString PendingItems::databasesInForce() { return databaseKey(); }

bool PendingItems::queue() {
    if (state().ready != databaseKey()) return !work_.failed();
    // The locking read that comes before every other statement of the booking (see the header).
    auto numbering = work_.selectForUpdate(init::logbase, kLastSequence, {kSequence});
    if (!numbering) return false;
    std::optional<qint64> numbered = largestNumber(*numbering, u"seq");
    if (!numbered) {
        // The set-up makes the row; one that is gone is made again here, numbered after the rows
        // there are, so that no booking goes ahead unqueued. Its key holds up a desk that makes it
        // at the same moment until this booking ends, and that desk then finds it taken (or loses
        // the wait for it): it starts its booking again and queues on the row.
        auto rows = work_.select(init::logbase, QStringLiteral("select seq from pendingitems"));
        if (!rows) return false;
        numbered = largestNumber(*rows, u"seq").value_or(0);
        if (!work_.execute(init::logbase, QStringLiteral("insert into pendingitems (booking, seq) values (?, ?)"),
                           {kSequence, *numbered})) {
            if (work_.failedOnDuplicateKey()) work_.markLostToAnotherConnection();
            return false;
        }
    }
    numbered_ = true;
    lastSequence_ = *numbered;
    return true;
}

platform::Status PendingItems::complete(bool reportUnreadable, const QStringList& untold) {
    platform::Status notes = platform::Status::success();
    if (state().ready != databaseKey() || !queue()) return notes;
    auto pendingRecords = work_.select(init::logbase, kPending, {kSequence});
    if (!pendingRecords) return notes;
    const QList<PendingRow> rows = pendingRows(*pendingRecords, lastSequence_);
    // The marks of the databases that this operation holds; a row whose record lives elsewhere is
    // left to an operation that holds its database.
    QHash<QString, QSet<QString>> reached;
    for (const QString* database : {&init::itemsbase, &init::userbase}) {
        if (!work_.holds(*database) || reached.contains(*database)) continue;
        auto marks = work_.select(*database, marksStatement(markTableOf(*database)));
        if (!marks) return notes;
        reached.insert(*database, tokens(*marks));
    }

    const QString forget = QStringLiteral("delete from pendingitems where booking = ?");
    QSet<QString> pendingTokens;
    for (const PendingRow& row : rows) {
        pendingTokens.insert(row.token);
        if (!reached.contains(row.database)) {
            if (row.database.isEmpty() && reportUnreadable) notes.note(unreadable(row));
            continue;
        }
        const QString unmark =
            QStringLiteral("delete from ") + markTableOf(row.database) + QStringLiteral(" where booking = ?");
        if (reached.value(row.database).contains(row.token)) {
            work_.execute(init::logbase, forget, {row.token});
            work_.execute(row.database, unmark, {row.token});
            continue;
        }
        if (row.isChange ? !row.change : !row.before || !row.after) {
            // Kept, so that someone can still see what it held.
            if (reportUnreadable) notes.note(unreadable(row));
            continue;
        }
        const std::optional<bool> made = row.isChange ? completeChange(row) : completeBooking(row);
        if (!made) return notes;
        if (*made && !untold.contains(row.token)) {
            notes.note(rowText(row) +
                       QStringLiteral(" was interrupted before it was complete; it has been completed."));
        }
    }
    // Left by a removal that reached the log and not the record's database.
    for (auto held = reached.cbegin(); held != reached.cend(); ++held) {
        const QString unmark =
            QStringLiteral("delete from ") + markTableOf(held.key()) + QStringLiteral(" where booking = ?");
        for (const QString& token : held.value()) {
            if (!pendingTokens.contains(token)) work_.execute(held.key(), unmark, {token});
        }
    }
    return work_.failed() ? platform::Status::success() : notes;
}

QString PendingItems::unreadable(const PendingRow& row) {
    if (row.isChange) {
        return rowText(row) + QStringLiteral(
                                  " was interrupted before it was complete, and what it changes cannot be read: check "
                                  "the record against the log.");
    }
    return rowText(row) + QStringLiteral(" was interrupted before it was complete, and its record of the ") +
           init::data1title + QStringLiteral(" cannot be read: check the ") + init::data1title +
           QStringLiteral(" against the log.");
}

std::optional<bool> PendingItems::completeBooking(const PendingRow& row) {
    const QString forget = QStringLiteral("delete from pendingitems where booking = ?");
    auto item = work_.selectForUpdate(init::itemsbase, ItemBookingColumns::selectStatement(), {row.itemId});
    if (!item) return std::nullopt;
    const bool found = !item->eof();
    const ItemBookingColumns current = found ? ItemBookingColumns::fromRecord(*item) : ItemBookingColumns();
    item->close();
    if (!found) {
        // The item has gone since: there is nothing left to bring up to date.
        work_.execute(init::logbase, forget, {row.token});
        return false;
    }
    // Another client may have completed it while this one waited for the item.
    if (const std::optional<bool> done = marked(row); !done || *done) return done ? std::optional(false) : std::nullopt;
    const ItemBookingColumns replayed = replayedBooking(current, *row.before, *row.after);
    work_.execute(init::itemsbase, ItemBookingColumns::updateStatement(), replayed.updateValues(row.itemId));
    work_.execute(init::itemsbase, QStringLiteral("insert into bookeditems (booking) values (?)"), {row.token});
    repaired_.append(row.itemId);
    return !work_.failed() ? std::optional(true) : std::nullopt;
}

std::optional<bool> PendingItems::completeChange(const PendingRow& row) {
    if (const std::optional<bool> done = marked(row); !done || *done) return done ? std::optional(false) : std::nullopt;
    if (!row.change->apply(work_)) {
        if (work_.failed()) return std::nullopt;
        // The record has gone since.
        work_.execute(init::logbase, QStringLiteral("delete from pendingitems where booking = ?"), {row.token});
        return false;
    }
    work_.execute(row.database,
                  QStringLiteral("insert into ") + markTableOf(row.database) + QStringLiteral(" (booking) values (?)"),
                  {row.token});
    return !work_.failed() ? std::optional(true) : std::nullopt;
}

std::optional<bool> PendingItems::marked(const PendingRow& row) {
    auto again = work_.selectForUpdate(
        row.database,
        QStringLiteral("select booking from ") + markTableOf(row.database) + QStringLiteral(" where booking = ?"),
        {row.token});
    if (!again) return std::nullopt;
    const bool done = !again->eof();
    again->close();
    return done;
}

bool PendingItems::repaired(const QString& itemId) const {
    return std::any_of(repaired_.cbegin(), repaired_.cend(),
                       [&](const QString& repaired) { return platform::sameText(repaired, itemId); });
}

void PendingItems::record(const Booking& booking, const ItemBookingColumns& before, const ItemBookingColumns& after) {
    writeRow(booking.itemId, booking.userId, directionText(booking.direction), before.toJson(), after.toJson(),
             init::itemsbase);
}

void PendingItems::record(const RecordChange& change) {
    writeRow(change.recordId, QString(), change.kindText(), QString(), change.toJson(), change.database());
}

void PendingItems::writeRow(const QString& recordId, const QString& userId, const QString& kind, const QString& before,
                            const QString& after, const QString& database) {
    // One transaction over both databases leaves nothing between them.
    if (state().ready != databaseKey() || work_.single()) return;
    // After the word of the numbering row in the key's order ("t" follows "s"), so that a row of
    // its own never goes next to the row that other desks' bookings wait for: MariaDB would take the
    // waits on that row's range for a deadlock with the insert.
    token_ = u't' + QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QString& token = token_;
    ++lastSequence_;
    work_.execute(init::logbase,
                  numbered_ ? QStringLiteral("update pendingitems set seq = ? where booking = ?")
                            : QStringLiteral("insert into pendingitems (seq, booking) values (?, ?)"),
                  {lastSequence_, kSequence});
    numbered_ = true;
    work_.execute(init::logbase,
                  QStringLiteral("insert into pendingitems (booking, seq, itemid, userid, direction, itembefore, "
                                 "itemafter) values (?, ?, ?, ?, ?, ?, ?)"),
                  {token, lastSequence_, recordId, userId, kind, before, after});
    work_.execute(database,
                  QStringLiteral("insert into ") + markTableOf(database) + QStringLiteral(" (booking) values (?)"),
                  {token});
}

}  // namespace ambrel::datastore
