#include "data/booking/PendingItems.h"

#include "core/Datastore.h"
#include "core/Init.h"
#include "data/Connections.h"
#include "data/Gateway.h"
#include "data/booking/RecordChange.h"
#include "data/schema/Schema.h"
#include "data/upgrade/DatabaseUpgrade.h"
#include "data/upgrade/SchemaUpgrade.h"
#include "platform/Numbers.h"
#include "platform/Text.h"

#include <QHash>
#include <QSet>
#include <QUuid>

#include <algorithm>
#include <array>
#include <optional>
#include <tuple>

namespace ambrel::datastore {

namespace {

struct State {
    // The databases whose tables are known to be there, and those known to have none.
    QString ready;
    QString unavailable;
    // The witness of each table of the changes' marks, for the databases that are ready.
    QHash<QString, QString> witnesses;
    // The writes that a settle of this run completed or found not shown, and told of.
    QSet<QString> toldBySettle;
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
const QString kLastSequence = QStringLiteral("select seq from pendingitems where booking = ?");
const QString kNumbers = QStringLiteral("select prefix, body from dispnumber");

}  // namespace

// A table of marks in a record's database: the bookings' (with the changes that an earlier version
// kept with them), or the changes'.
struct PendingMarks {
    const QString* database;
    QString name;
    QString column;
    bool ofChanges;
};

// A table of pending rows in the log: the bookings' (with the changes of an earlier version), or
// the changes'.
struct PendingTable {
    QString name;
    QString column;   // its tokens
    QString columns;  // what a pending row is read with
    bool ofChanges;

    // Its rows but the numbering row, in the order written.
    QString rowsStatement() const {
        return QStringLiteral("select %1 from %2 where %3 <> ? order by seq").arg(columns, name, column);
    }
    QString rowStatement() const { return QStringLiteral("select %1 from %2 where %3 = ?").arg(columns, name, column); }
};

namespace {

const std::array<PendingMarks, 4>& markTables() {
    static const std::array<PendingMarks, 4> tables{{
        {&init::itemsbase, QStringLiteral("bookeditems"), QStringLiteral("booking"), false},
        {&init::itemsbase, QStringLiteral("changeditems"), QStringLiteral("token"), true},
        {&init::userbase, QStringLiteral("bookedusers"), QStringLiteral("booking"), false},
        {&init::userbase, QStringLiteral("changedusers"), QStringLiteral("token"), true},
    }};
    return tables;
}

const PendingMarks* marksOf(const QString& database, bool ofChanges) {
    for (const PendingMarks& table : markTables()) {
        if (table.ofChanges == ofChanges && platform::sameText(*table.database, database)) return &table;
    }
    return nullptr;
}

const std::array<PendingTable, 2>& pendingTables() {
    static const std::array<PendingTable, 2> tables{{
        {QStringLiteral("pendingitems"), QStringLiteral("booking"),
         QStringLiteral("booking, seq, itemid, userid, direction, itembefore, itemafter, witness"), false},
        {QStringLiteral("pendingchanges"), QStringLiteral("token"),
         QStringLiteral("token, seq, recordid, kind, detail, witness"), true},
    }};
    return tables;
}

QString marksStatement(const PendingMarks& table) {
    return QStringLiteral("select %1 from %2").arg(table.column, table.name);
}

}  // namespace

struct PendingRow {
    QString token;
    qint64 seq = 0;
    const PendingTable* table = nullptr;
    QString itemId;  // the booking's item, or the record changed
    QString userId;
    Direction direction = Direction::Out;
    std::optional<ItemBookingColumns> before;
    std::optional<ItemBookingColumns> after;
    // A record change's row (its kind in the direction column), and what it holds.
    bool isChange = false;
    std::optional<RecordChange> change;
    // The database of the record and its table of marks, which tell whether it was reached.
    QString database;
    const PendingMarks* marks = nullptr;
    // A booking of this version: bookeditems, where it is marked too for an earlier version.
    const PendingMarks* earlierMarks = nullptr;
    // The row of its table of marks that was there when it was written; empty for one that an
    // earlier version wrote.
    QString witness;
};

namespace {

QString text(const platform::RecordSet& records, QStringView column) {
    const auto field = records.field(column);
    return field && !field->isNull() ? field->stringValue() : QString();
}

PendingRow pendingRow(const platform::RecordSet& records, const PendingTable& table) {
    PendingRow row{.token = text(records, table.column),
                   .seq = platform::leadingInteger(text(records, u"seq")),
                   .table = &table,
                   .database = init::itemsbase};
    if (table.ofChanges) {
        row.isChange = true;
        row.itemId = text(records, u"recordid");
        row.change = RecordChange::fromRow(text(records, u"kind"), row.itemId, text(records, u"detail"));
        row.witness = text(records, u"witness");
    } else {
        row.itemId = text(records, u"itemid");
        row.userId = text(records, u"userid");
        row.witness = text(records, u"witness");
        const QString kind = text(records, u"direction");
        row.direction = kind == directionText(Direction::In) ? Direction::In : Direction::Out;
        if (kind == directionText(Direction::In) || kind == directionText(Direction::Out) || kind.isEmpty()) {
            row.before = ItemBookingColumns::fromJson(text(records, u"itembefore"));
            row.after = ItemBookingColumns::fromJson(text(records, u"itemafter"));
        } else {
            row.isChange = true;
            row.change = RecordChange::fromRow(kind, row.itemId, text(records, u"itemafter"));
        }
    }
    if (row.isChange) row.database = row.change ? row.change->database() : QString();
    if (!row.isChange && !row.witness.isEmpty()) {
        // Its mark in changeditems, under that table's witness.
        row.marks = marksOf(row.database, true);
        row.earlierMarks = marksOf(row.database, false);
    } else {
        row.marks = row.database.isEmpty() ? nullptr : marksOf(row.database, table.ofChanges);
    }
    return row;
}

// The rows of both tables, in the order written.
void appendRows(QList<PendingRow>& rows, platform::RecordSet& records, const PendingTable& table,
                qint64& lastSequence) {
    for (; !records.eof(); records.moveNext()) {
        rows.append(pendingRow(records, table));
        lastSequence = std::max(lastSequence, rows.last().seq);
    }
    records.close();
    std::stable_sort(rows.begin(), rows.end(), [](const PendingRow& a, const PendingRow& b) { return a.seq < b.seq; });
}

// Whether the marks read hold the row's.
bool reachedBy(const QHash<const PendingMarks*, QSet<QString>>& reached, const PendingRow& row) {
    return reached.value(row.marks).contains(row.token) ||
           (row.earlierMarks != nullptr && reached.value(row.earlierMarks).contains(row.token));
}

QSet<QString> tokens(platform::RecordSet& records) {
    QSet<QString> found;
    for (; !records.eof(); records.moveNext()) found.insert(records.value(1).toString());
    records.close();
    return found;
}

QString rowText(const PendingRow& row) {
    if (row.change) return row.change->text();
    if (row.isChange) return QStringLiteral("A change of ") + row.itemId;
    return bookingText(row.itemId, row.direction, row.userId);
}

QString notShown(const PendingRow& row) {
    return rowText(row) + QStringLiteral(
                              " may or may not be complete: whether it reached its record cannot be read, so it is not "
                              "completed. Check the record against the log.");
}

// The tokens of a select on a database opened for it; nothing when it cannot be read.
std::optional<QSet<QString>> look(const QString& database, const QString& statement) {
    databaseutils::OpenDatabase db(database);
    if (!db) return std::nullopt;
    std::optional<QSet<QString>> found;
    if (auto records = databaseutils::datasqlselect(*db, statement)) found = tokens(*records);
    return found;
}

// The rows of a table of pending rows read outside any transaction; nothing when it cannot be read.
std::optional<QList<PendingRow>> lookAtRows(const PendingTable& table) {
    databaseutils::OpenDatabase db(init::logbase);
    if (!db) return std::nullopt;
    auto records = databaseutils::datasqlselect(*db, table.rowsStatement(), {kSequence});
    if (!records) return std::nullopt;
    QList<PendingRow> rows;
    qint64 last = 0;
    appendRows(rows, *records, table, last);
    return rows;
}

// Whether the databases may be given the tables they lack.
bool shapeable() {
    return mayMakeTables(init::logbase, QStringLiteral("log")) &&
           mayMakeTables(init::itemsbase, QStringLiteral("items")) &&
           mayMakeTables(init::userbase, QStringLiteral("users"));
}

// The witness of each table of the changes' marks: read, or made where there is none yet, in a
// statement of its own, so that it is there before any change names it.
bool findWitnesses(QHash<QString, QString>& witnesses) {
    witnesses.clear();
    for (const PendingMarks& table : markTables()) {
        if (!table.ofChanges) continue;
        databaseutils::OpenDatabase db(*table.database);
        if (!db) return false;
        const auto found = databaseutils::firstRow(databaseutils::datasqlselect(
            *db, QStringLiteral("select %1 from %2 where %1 like 'w%'").arg(table.column, table.name)));
        if (!found) return false;
        QString witness = found->found ? found->value.toString() : QString();
        if (witness.isEmpty()) {
            witness = u'w' + QUuid::createUuid().toString(QUuid::WithoutBraces);
            if (!databaseutils::datasqlexecute(
                    *db, QStringLiteral("insert into %1 (%2) values (?)").arg(table.name, table.column), {witness})) {
                return false;
            }
        }
        witnesses.insert(table.name, witness);
    }
    return true;
}

}  // namespace

bool mayMakeTables(const QString& database, const QString& part) {
    databaseutils::OpenDatabase db(database);
    if (!db) return false;
    const platform::Result<int> version = databaseutils::storedSchemaVersion(*db, part);
    return version && *version <= databaseutils::kSchemaVersion;
}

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
        for (const PendingTable& table : pendingTables()) {
            if (!look(init::logbase, table.rowStatement().section(QStringLiteral(" where "), 0, 0))) return false;
        }
        for (const PendingMarks& table : markTables()) {
            if (!look(*table.database, marksStatement(table))) return false;
        }
        return look(init::logbase, kNumbers).has_value();
    };
    bool there = probe();
    if (!there && shapeable()) {
        // Without the tables bookings still go on, only a booking that a crash interrupts is not
        // completed later; the bookings themselves tell of a database that fails.
        std::ignore = databaseutils::dbcreatetablesB(init::logbase, QStringLiteral("pendingitems"));
        std::ignore = databaseutils::dbcreatetablesB(init::logbase, QStringLiteral("pendingchanges"));
        for (const PendingMarks& table : markTables())
            std::ignore = databaseutils::dbcreatetablesB(*table.database, table.name);
        std::ignore = databaseutils::dbcreatetablesB(init::logbase, QStringLiteral("dispnumber"));
        there = probe();
    }
    there = there && findWitnesses(s.witnesses);
    (there ? s.ready : s.unavailable) = key;
    return there;
}

platform::Status PendingItems::settle() {
    if (datastore::server == platform::DatabaseBackend::Server) return platform::Status::success();
    // A look first, outside any transaction: normally only the last booking's rows are there, and
    // it reached its record.
    QList<PendingRow> waiting;
    for (const PendingTable& table : pendingTables()) {
        if (std::optional<QList<PendingRow>> rows = lookAtRows(table)) waiting += *rows;
    }
    QHash<const PendingMarks*, QSet<QString>> reached;
    for (const PendingMarks& table : markTables()) {
        if (std::optional<QSet<QString>> marks = look(*table.database, marksStatement(table))) {
            reached.insert(&table, *marks);
        }
    }
    waiting.removeIf([&](const PendingRow& row) { return reachedBy(reached, row); });
    if (waiting.isEmpty()) return platform::Status::success();
    if (!prepare()) {
        // Without the tables nothing is completed on a guess: what cannot be shown is told.
        platform::Status told = platform::Status::success();
        for (const PendingRow& row : waiting) told.note(notShown(row));
        return told;
    }
    Transactions work;
    if (const platform::Status begun = work.begin({init::logbase, init::itemsbase, init::userbase}); !begun) {
        return platform::Status::success().note(platform::withCause(
            QStringLiteral("A booking that was interrupted before it was complete could not be completed yet."),
            begun.reason()));
    }
    PendingItems pending(work);
    const platform::Status notes = pending.complete(true);
    if (work.commit() == Transactions::Committed::All) {
        for (const QString& token : pending.told_) state().toldBySettle.insert(token);
        return notes;
    }
    return platform::Status::success().note(platform::withCause(
        QStringLiteral("A booking that was interrupted before it was complete could not be completed yet."),
        work.cause()));
}

bool PendingItems::toldBySettle(const QString& token) { return state().toldBySettle.contains(token); }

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
        numbered = 0;
        for (const PendingTable& table : pendingTables()) {
            auto rows = work_.select(init::logbase, QStringLiteral("select seq from ") + table.name);
            if (!rows) return false;
            numbered = std::max(*numbered, largestNumber(*rows, u"seq").value_or(0));
        }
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
    QList<PendingRow> rows;
    for (const PendingTable& table : pendingTables()) {
        auto records = work_.select(init::logbase, table.rowsStatement(), {kSequence});
        if (!records) return notes;
        appendRows(rows, *records, table, lastSequence_);
    }
    // The marks of the databases that this operation holds; a row whose record lives elsewhere is
    // left to an operation that holds its database.
    QHash<const PendingMarks*, QSet<QString>> reached;
    for (const PendingMarks& table : markTables()) {
        if (!work_.holds(*table.database)) continue;
        auto marks = work_.select(*table.database, marksStatement(table));
        if (!marks) return notes;
        reached.insert(&table, tokens(*marks));
    }

    QSet<QString> pendingTokens;
    for (const PendingRow& row : rows) {
        pendingTokens.insert(row.token);
        if (!reached.contains(row.marks)) {
            if (row.database.isEmpty() && reportUnreadable) notes.note(unreadable(row));
            continue;
        }
        const QSet<QString>& marks = reached.value(row.marks);
        if (reachedBy(reached, row)) {
            forget(row);
            for (const PendingMarks* table : {row.marks, row.earlierMarks}) {
                if (table == nullptr) continue;
                work_.execute(*table->database,
                              QStringLiteral("delete from %1 where %2 = ?").arg(table->name, table->column),
                              {row.token});
            }
            continue;
        }
        if (row.isChange ? !row.change : !row.before || !row.after) {
            // Kept, so that someone can still see what it held.
            if (reportUnreadable) notes.note(unreadable(row));
            continue;
        }
        if (row.marks->ofChanges && !marks.contains(row.witness)) {
            // Its table of marks is not the one it was written beside: the mark may have gone with
            // the table's rows.
            if (reportUnreadable && !untold.contains(row.token)) {
                notes.note(notShown(row));
                told_.append(row.token);
            }
            continue;
        }
        const std::optional<bool> made = row.isChange ? completeChange(row) : completeBooking(row);
        if (!made) return notes;
        if (*made && !untold.contains(row.token)) {
            notes.note(rowText(row) +
                       QStringLiteral(" was interrupted before it was complete; it has been completed."));
            told_.append(row.token);
        }
    }
    // Left by a removal that reached the log and not the record's database; every desk's witness
    // stays.
    for (auto held = reached.cbegin(); held != reached.cend(); ++held) {
        const PendingMarks& table = *held.key();
        const QString unmark = QStringLiteral("delete from %1 where %2 = ?").arg(table.name, table.column);
        for (const QString& token : held.value()) {
            if (!pendingTokens.contains(token) && !(table.ofChanges && token.startsWith(u'w'))) {
                work_.execute(*table.database, unmark, {token});
            }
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

void PendingItems::forget(const PendingRow& row) {
    work_.execute(init::logbase, QStringLiteral("delete from %1 where %2 = ?").arg(row.table->name, row.table->column),
                  {row.token});
}

std::optional<bool> PendingItems::completeBooking(const PendingRow& row) {
    auto item = work_.selectForUpdate(init::itemsbase, ItemBookingColumns::selectStatement(), {row.itemId});
    if (!item) return std::nullopt;
    const bool found = !item->eof();
    const ItemBookingColumns current = found ? ItemBookingColumns::fromRecord(*item) : ItemBookingColumns();
    item->close();
    if (!found) {
        // The item has gone since: there is nothing left to bring up to date.
        forget(row);
        return false;
    }
    // Another client may have completed it while this one waited for the item.
    if (const std::optional<bool> done = marked(row); !done || *done) return done ? std::optional(false) : std::nullopt;
    const ItemBookingColumns replayed = replayedBooking(current, *row.before, *row.after);
    work_.execute(init::itemsbase, ItemBookingColumns::updateStatement(), replayed.updateValues(row.itemId));
    mark(row);
    repaired_.append(row.itemId);
    return !work_.failed() ? std::optional(true) : std::nullopt;
}

std::optional<bool> PendingItems::completeChange(const PendingRow& row) {
    if (const std::optional<bool> done = marked(row); !done || *done) return done ? std::optional(false) : std::nullopt;
    if (!row.change->apply(work_)) {
        if (work_.failed()) return std::nullopt;
        // The record has gone since.
        forget(row);
        return false;
    }
    mark(row);
    return !work_.failed() ? std::optional(true) : std::nullopt;
}

std::optional<bool> PendingItems::marked(const PendingRow& row) {
    for (const PendingMarks* table : {row.marks, row.earlierMarks}) {
        if (table == nullptr) continue;
        const auto found = databaseutils::firstRow(work_.selectForUpdate(
            row.database, QStringLiteral("select %1 from %2 where %1 = ?").arg(table->column, table->name),
            {row.token}));
        if (!found) return std::nullopt;
        if (found->found) return true;
    }
    return false;
}

void PendingItems::mark(const PendingRow& row) {
    for (const PendingMarks* table : {row.marks, row.earlierMarks}) {
        if (table == nullptr) continue;
        work_.execute(row.database, QStringLiteral("insert into %1 (%2) values (?)").arg(table->name, table->column),
                      {row.token});
    }
}

std::optional<PendingItems::Standing> PendingItems::standing(const QString& token, bool change) {
    const PendingTable& table = pendingTables()[change ? 1 : 0];
    auto records = work_.select(init::logbase, table.rowStatement(), {token});
    if (!records) return std::nullopt;
    if (records->eof()) return Standing::Gone;
    const PendingRow row = pendingRow(*records, table);
    records->close();
    if (row.marks == nullptr) return Standing::InLogOnly;
    const std::optional<bool> done = marked(row);
    if (!done) return std::nullopt;
    if (*done) return Standing::Reached;
    if (!row.marks->ofChanges || row.witness.isEmpty()) return Standing::InLogOnly;
    // The witness that it was written beside, as complete() looks for it.
    const auto witness = databaseutils::firstRow(work_.select(
        row.database, QStringLiteral("select %1 from %2 where %1 = ?").arg(row.marks->column, row.marks->name),
        {row.witness}));
    if (!witness) return std::nullopt;
    return witness->found ? Standing::InLogOnly : Standing::NotShown;
}

bool PendingItems::repaired(const QString& itemId) const {
    return std::any_of(repaired_.cbegin(), repaired_.cend(),
                       [&](const QString& repaired) { return platform::sameText(repaired, itemId); });
}

void PendingItems::number() {
    // After the word of the numbering row in the key's order ("t" follows "s"), so that a row of
    // its own never goes next to the row that other desks' bookings wait for: MariaDB would take the
    // waits on that row's range for a deadlock with the insert.
    token_ = u't' + QUuid::createUuid().toString(QUuid::WithoutBraces);
    ++lastSequence_;
    work_.execute(init::logbase,
                  numbered_ ? QStringLiteral("update pendingitems set seq = ? where booking = ?")
                            : QStringLiteral("insert into pendingitems (seq, booking) values (?, ?)"),
                  {lastSequence_, kSequence});
    numbered_ = true;
}

void PendingItems::record(const Booking& booking, const ItemBookingColumns& before, const ItemBookingColumns& after) {
    // One transaction over both databases leaves nothing between them.
    if (state().ready != databaseKey() || work_.single()) return;
    number();
    work_.execute(init::logbase,
                  QStringLiteral("insert into pendingitems (booking, seq, itemid, userid, direction, itembefore, "
                                 "itemafter, witness) values (?, ?, ?, ?, ?, ?, ?, ?)"),
                  {token_, lastSequence_, booking.itemId, booking.userId, directionText(booking.direction),
                   before.toJson(), after.toJson(), state().witnesses.value(QStringLiteral("changeditems"))});
    work_.execute(init::itemsbase, QStringLiteral("insert into bookeditems (booking) values (?)"), {token_});
    work_.execute(init::itemsbase, QStringLiteral("insert into changeditems (token) values (?)"), {token_});
}

void PendingItems::record(const RecordChange& change) {
    if (state().ready != databaseKey() || work_.single()) return;
    const PendingMarks* marks = marksOf(change.database(), true);
    if (marks == nullptr) return;
    number();
    work_.execute(init::logbase,
                  QStringLiteral("insert into pendingchanges (token, seq, recordid, kind, detail, witness) values (?, "
                                 "?, ?, ?, ?, ?)"),
                  {token_, lastSequence_, change.recordId, change.kindText(), change.toJson(),
                   state().witnesses.value(marks->name)});
    work_.execute(change.database(), QStringLiteral("insert into %1 (%2) values (?)").arg(marks->name, marks->column),
                  {token_});
}

}  // namespace ambrel::datastore
