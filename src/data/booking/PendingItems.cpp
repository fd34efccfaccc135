#include "data/booking/PendingItems.h"

#include "core/Datastore.h"
#include "core/Init.h"
#include "data/Connections.h"
#include "data/Gateway.h"
#include "data/SchemaUpgrade.h"
#include "platform/Numbers.h"
#include "platform/Text.h"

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
    return QStringLiteral("%1|%2|%3|%4|%5|%6")
        .arg(static_cast<int>(datastore::server))
        .arg(datastore::host, datastore::host4, datastore::datalocation, init::logbase, init::itemsbase);
}

// The booking of the row that holds the last number given to a pending row: no booking's token
// ("t" and a UUID) is ever this word.
const QString kSequence = QStringLiteral("sequence");
const QString kPending = QStringLiteral(
    "select booking, seq, itemid, userid, direction, itembefore, itemafter from pendingitems where booking <> ? "
    "order by seq");
const QString kLastSequence = QStringLiteral("select seq from pendingitems where booking = ?");
const QString kReached = QStringLiteral("select booking from bookeditems");
const QString kNumbers = QStringLiteral("select prefix, body from dispnumber");

struct Row {
    QString token;
    QString itemId;
    QString userId;
    Direction direction = Direction::Out;
    std::optional<ItemBookingColumns> before;
    std::optional<ItemBookingColumns> after;
};

QString text(const platform::RecordSet& records, QStringView column) {
    const auto field = records.field(column);
    return field && !field->isNull() ? field->stringValue() : QString();
}

QList<Row> pendingRows(platform::RecordSet& records, qint64& lastSequence) {
    QList<Row> rows;
    for (; !records.eof(); records.moveNext()) {
        lastSequence = std::max(lastSequence, platform::leadingInteger(text(records, u"seq")));
        rows.append(
            {.token = text(records, u"booking"),
             .itemId = text(records, u"itemid"),
             .userId = text(records, u"userid"),
             .direction = text(records, u"direction") == directionText(Direction::In) ? Direction::In : Direction::Out,
             .before = ItemBookingColumns::fromJson(text(records, u"itembefore")),
             .after = ItemBookingColumns::fromJson(text(records, u"itemafter"))});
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

QString bookingText(const Row& row) { return bookingText(row.itemId, row.direction, row.userId); }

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
               look(init::itemsbase, kReached).has_value() && look(init::logbase, kNumbers).has_value();
    };
    bool there = probe();
    if (!there) {
        // Without the tables bookings still go on, only a booking that a crash interrupts is not
        // completed later; the bookings themselves tell of a database that fails.
        std::ignore = databaseutils::dbcreatetablesB(init::logbase, QStringLiteral("pendingitems"));
        std::ignore = databaseutils::dbcreatetablesB(init::itemsbase, QStringLiteral("bookeditems"));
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
        const auto reached = look(init::itemsbase, kReached);
        if (pending) pending->remove(kSequence);
        if (!pending || !reached || reached->contains(*pending)) return platform::Status::success();
    }
    Transactions work;
    if (const platform::Status begun = work.begin({init::logbase, init::itemsbase}); !begun) {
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

platform::Status PendingItems::complete(bool reportUnreadable) {
    platform::Status notes = platform::Status::success();
    if (state().ready != databaseKey() || !queue()) return notes;
    auto pendingRecords = work_.select(init::logbase, kPending, {kSequence});
    if (!pendingRecords) return notes;
    const QList<Row> rows = pendingRows(*pendingRecords, lastSequence_);
    auto reachedRecords = work_.select(init::itemsbase, kReached);
    if (!reachedRecords) return notes;
    const QSet<QString> reached = tokens(*reachedRecords);

    const QString forget = QStringLiteral("delete from pendingitems where booking = ?");
    const QString unmark = QStringLiteral("delete from bookeditems where booking = ?");
    QSet<QString> pendingTokens;
    for (const Row& row : rows) {
        pendingTokens.insert(row.token);
        if (reached.contains(row.token)) {
            work_.execute(init::logbase, forget, {row.token});
            work_.execute(init::itemsbase, unmark, {row.token});
            continue;
        }
        if (!row.before || !row.after) {
            // Kept, so that someone can still see what it held.
            if (reportUnreadable) {
                notes.note(bookingText(row) +
                           QStringLiteral(" was interrupted before it was complete, and its record of the ") +
                           init::data1title + QStringLiteral(" cannot be read: check the ") + init::data1title +
                           QStringLiteral(" against the log."));
            }
            continue;
        }
        auto item = work_.selectForUpdate(init::itemsbase, ItemBookingColumns::selectStatement(), {row.itemId});
        if (!item) return notes;
        const bool found = !item->eof();
        const ItemBookingColumns current = found ? ItemBookingColumns::fromRecord(*item) : ItemBookingColumns();
        item->close();
        if (!found) {
            // The item has gone since: there is nothing left to bring up to date.
            work_.execute(init::logbase, forget, {row.token});
            continue;
        }
        // Another client may have completed it while this one waited for the item.
        auto again = work_.selectForUpdate(
            init::itemsbase, QStringLiteral("select booking from bookeditems where booking = ?"), {row.token});
        if (!again) return notes;
        const bool done = !again->eof();
        again->close();
        if (done) continue;
        const ItemBookingColumns replayed = replayedBooking(current, *row.before, *row.after);
        work_.execute(init::itemsbase, ItemBookingColumns::updateStatement(), replayed.updateValues(row.itemId));
        work_.execute(init::itemsbase, QStringLiteral("insert into bookeditems (booking) values (?)"), {row.token});
        repaired_.append(row.itemId);
        notes.note(bookingText(row) +
                   QStringLiteral(" was interrupted before it was complete; it has been completed."));
    }
    // Left by a removal that reached the log and not the items.
    for (const QString& token : reached) {
        if (!pendingTokens.contains(token)) work_.execute(init::itemsbase, unmark, {token});
    }
    return work_.failed() ? platform::Status::success() : notes;
}

bool PendingItems::repaired(const QString& itemId) const {
    return std::any_of(repaired_.cbegin(), repaired_.cend(),
                       [&](const QString& repaired) { return platform::sameText(repaired, itemId); });
}

void PendingItems::record(const Booking& booking, const ItemBookingColumns& before, const ItemBookingColumns& after) {
    // One transaction over both databases leaves no booking between them.
    if (state().ready != databaseKey() || work_.single()) return;
    // After the word of the numbering row in the key's order ("t" follows "s"), so that a booking's own
    // row never goes next to the row that other desks' bookings wait for: MariaDB would take the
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
                  {token, lastSequence_, booking.itemId, booking.userId, directionText(booking.direction),
                   before.toJson(), after.toJson()});
    work_.execute(init::itemsbase, QStringLiteral("insert into bookeditems (booking) values (?)"), {token});
}

}  // namespace ambrel::datastore
