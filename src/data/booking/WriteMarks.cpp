#include "data/booking/WriteMarks.h"

#include "core/Datastore.h"
#include "core/Init.h"
#include "data/Connections.h"
#include "data/Gateway.h"
#include "data/booking/LostAnswers.h"
#include "data/booking/PendingItems.h"
#include "data/booking/UnsettledWrites.h"
#include "data/upgrade/SchemaUpgrade.h"

#include <tuple>

namespace ambrel::datastore {

namespace {

const QString kMarks = QStringLiteral("logmarks");

struct Marks {
    // The databases in force whose log is known to have the table, or known to have none.
    QString ready;
    QString unavailable;
    // The marks of this desk's writes answered since, in the databases in force then.
    QString answeredIn;
    QStringList answered;
};

Marks& marks() {
    static Marks m;
    return m;
}

// Made here in a log database of an earlier version or of this one (a start makes it, but one that
// could not leaves bookings going on); a later version's is left as it is.
bool marksReady() {
    Marks& m = marks();
    const QString databases = PendingItems::databasesInForce();
    if (m.ready == databases) return true;
    if (m.unavailable == databases) return false;
    const auto probe = [] {
        databaseutils::OpenDatabase db(init::logbase);
        return db && databaseutils::datasqlselect(
                         *db, QStringLiteral("select mark from ") + kMarks + QStringLiteral(" where 1 = 0"))
                         .ok();
    };
    bool there = probe();
    if (!there && mayMakeTables(init::logbase, QStringLiteral("log"))) {
        std::ignore = databaseutils::dbcreatetablesB(init::logbase, kMarks);
        there = probe();
    }
    (there ? m.ready : m.unavailable) = databases;
    return there;
}

QStringList& answered() {
    Marks& m = marks();
    if (m.answeredIn != PendingItems::databasesInForce()) {
        m.answeredIn = PendingItems::databasesInForce();
        m.answered.clear();
    }
    return m.answered;
}

}  // namespace

WriteMark::WriteMark(Transactions& work) {
    if (datastore::server == platform::DatabaseBackend::Embedded ||
        datastore::server == platform::DatabaseBackend::Server || !marksReady()) {
        return;
    }
    // Only marks known to be there: a delete that finds no row would hold the gap where other
    // desks' marks go until this transaction ends.
    removed_ = answered();
    for (const QString& mark : removed_) {
        work.execute(init::logbase, QStringLiteral("delete from ") + kMarks + QStringLiteral(" where mark = ?"),
                     {mark});
    }
    token_ = newWriteToken();
    work.execute(init::logbase, QStringLiteral("insert into ") + kMarks + QStringLiteral(" (mark) values (?)"),
                 {token_});
}

void WriteMark::committed(Transactions::Committed committed) {
    if (token_.isEmpty()) return;
    QStringList& marks = answered();
    switch (committed) {
        case Transactions::Committed::None:
            return;
        case Transactions::Committed::All:
        case Transactions::Committed::Part:
            // The log, which holds the mark, is committed first.
            for (const QString& mark : removed_) marks.removeAll(mark);
            marks.append(token_);
            return;
        case Transactions::Committed::Unknown:
            // Those that are still there are the next start's.
            for (const QString& mark : removed_) marks.removeAll(mark);
            return;
    }
}

const QString& logMarksTable() { return kMarks; }

void markSettled(const QString& mark) {
    if (!mark.isEmpty() && mark.startsWith(UnsettledWrites::deskMark()) && !answered().contains(mark)) {
        answered().append(mark);
    }
}

void removeSettledWriteMarks() {
    if (datastore::server == platform::DatabaseBackend::Embedded ||
        datastore::server == platform::DatabaseBackend::Server || !marksReady()) {
        return;
    }
    const std::optional<QStringList> waiting = marksWaitedFor();
    if (!waiting) return;
    removeDeskMarks(init::logbase, kMarks, *waiting);
    answered().clear();
}

void removeDeskMarks(const QString& database, const QString& table, const QStringList& waiting) {
    databaseutils::OpenDatabase db(database);
    if (!db) return;
    QStringList settled;
    if (auto rows = databaseutils::datasqlselect(
            *db, QStringLiteral("select mark from ") + table + QStringLiteral(" where mark like ?"),
            {UnsettledWrites::deskMark() + u'%'})) {
        for (; !rows->eof(); rows->moveNext()) {
            const QString mark = rows->value(1).toString();
            if (!waiting.contains(mark)) settled.append(mark);
        }
        rows->close();
    }
    for (const QString& mark : settled) {
        std::ignore = databaseutils::datasqlexecute(
            *db, QStringLiteral("delete from ") + table + QStringLiteral(" where mark = ?"), {mark});
    }
}

}  // namespace ambrel::datastore
