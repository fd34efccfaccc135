#include "stock/MarkedWrites.h"

#include "core/Datastore.h"
#include "core/Init.h"
#include "data/Gateway.h"
#include "data/ItemColumns.h"
#include "data/RecordByKey.h"
#include "data/SchemaUpgrade.h"
#include "data/Transactions.h"
#include "data/booking/LostAnswers.h"
#include "data/booking/PendingItems.h"

#include <tuple>

namespace ambrel::stock {

namespace {

const QString kNext = QStringLiteral("stock count or kit check");
const QString kMarks = QStringLiteral("stockmarks");

// Whether the items database has the table of marks (made here for databases of an earlier
// version), known once for the databases in force.
bool marksReady() {
    static QString ready;
    static QString unavailable;
    const QString databases = datastore::PendingItems::databasesInForce();
    if (ready == databases) return true;
    if (unavailable == databases) return false;
    const auto probe = [] {
        databaseutils::OpenDatabase db(init::itemsbase);
        return db && databaseutils::datasqlselect(*db, QStringLiteral("select mark from ") + kMarks).ok();
    };
    bool there = probe();
    if (!there) {
        std::ignore = databaseutils::dbcreatetablesB(init::itemsbase, kMarks);
        there = probe();
    }
    (there ? ready : unavailable) = databases;
    return there;
}

}  // namespace

MarkedWrites::MarkedWrites(const QString& path) : path_(path) {
    // The embedded files are never left without an answer, and the database server keeps no
    // transactions to mark.
    marking_ = datastore::server != platform::DatabaseBackend::Embedded &&
               datastore::server != platform::DatabaseBackend::Server && marksReady();
    QList<std::pair<datastore::LostWrite, bool>> looked;
    notes_.note(datastore::lookUpLostWrites(looked));
    for (const auto& [lost, written] : looked) {
        if (written) writtenBefore_.append(lost.key);
    }
}

MarkedWrites::~MarkedWrites() {
    if (lastMark_.isEmpty() || !db_) return;
    // A mark left behind does no harm: the next look-up of its write finds it written, as it was.
    std::ignore = databaseutils::datasqlexecute(
        *db_, QStringLiteral("delete from ") + kMarks + QStringLiteral(" where mark = ?"), {lastMark_});
}

bool MarkedWrites::writtenBefore(const QString& key, const QString& what) {
    if (!writtenBefore_.removeOne(path_ + u'\n' + key)) return false;
    notes_.note(what + QStringLiteral(" was written by the run whose answer was lost, and is not written again."));
    return true;
}

platform::Database* MarkedWrites::items() {
    if (!db_) db_ = databaseutils::OpenDatabase(init::itemsbase);
    return db_ ? db_.get() : nullptr;
}

WriteOutcome MarkedWrites::write(const std::function<platform::Status(platform::Database&)>& statements,
                                 const QString& what, const QString& key, const QString& id) {
    WriteOutcome done;
    // When every try lost, the last one's failure says to whom.
    std::ignore = datastore::Transactions::retriedWhileLocked([&] {
        platform::Database* db = items();
        if (db == nullptr) {
            done = {.failure = platform::withCause(id, openFailure().reason())};
            return false;
        }
        bool lostToAnother = false;
        done = finish(statements(*db), what, key, id, &lostToAnother);
        return lostToAnother;
    });
    return done;
}

WriteOutcome MarkedWrites::finish(const platform::Status& ran, const QString& what, const QString& key,
                                  const QString& id, bool* lostToAnother) {
    platform::Database& db = *db_;
    const auto failed = [&](const QString& cause) {
        // A connection that went away is made again for the next write.
        const bool gone = db.errorIsConnectionLost();
        *lostToAnother = db.errorIsBusy();
        std::ignore = db.rollback();
        if (gone) db_.close();
        return WriteOutcome{.result = WriteOutcome::Result::Failed, .failure = platform::withCause(id, cause)};
    };
    if (!ran) return failed(ran.reason());
    const QString& marks = kMarks;
    QString mark;
    if (marking_) {
        mark = datastore::newWriteToken();
        platform::Status marked = databaseutils::datasqlexecute(
            db, QStringLiteral("insert into ") + marks + QStringLiteral(" (mark) values (?)"), {mark});
        if (marked && !lastMark_.isEmpty()) {
            marked = databaseutils::datasqlexecute(
                db, QStringLiteral("delete from ") + marks + QStringLiteral(" where mark = ?"), {lastMark_});
        }
        if (!marked) return failed(marked.reason());
    }
    if (db.commit()) {
        if (marking_) lastMark_ = mark;
        return {.result = WriteOutcome::Result::Written};
    }
    const QString cause = db.errorMessage();
    if (!db.errorIsConnectionLost() || !marking_) return failed(cause);
    // The connection is gone with its transaction; the run goes on with a new one.
    db_.close();
    const datastore::LostWrite lost{.databases = datastore::PendingItems::databasesInForce(),
                                    .database = init::itemsbase,
                                    .marks = kMarks,
                                    .token = mark,
                                    .what = what,
                                    .held = datastore::keyStatement(datastore::recordKind(datastore::RecordKind::Item),
                                                                    {.columns = {databaseutils::kItemStock.text()}}),
                                    .heldValues = {id},
                                    .key = path_ + u'\n' + key};
    const std::optional<bool> written = datastore::lookUpLostWrite(lost);
    if (!written) {
        datastore::rememberLostWrite(lost);
        notes_.note(platform::withCause(datastore::lostWriteText(what, std::nullopt, kNext), cause));
        return {.result = WriteOutcome::Result::Unknown};
    }
    if (*written) {
        notes_.note(datastore::lostWriteText(what, true, kNext));
        return {.result = WriteOutcome::Result::Written};
    }
    return {.result = WriteOutcome::Result::Failed, .failure = datastore::lostWriteText(what, false, kNext)};
}

}  // namespace ambrel::stock
