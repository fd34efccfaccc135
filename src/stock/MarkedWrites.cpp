#include "stock/MarkedWrites.h"

#include "core/Datastore.h"
#include "core/Init.h"
#include "data/Gateway.h"
#include "data/Transactions.h"
#include "data/booking/LostAnswers.h"
#include "data/booking/PendingItems.h"
#include "data/booking/UnsettledWrites.h"
#include "data/booking/WriteMarks.h"
#include "data/records/RecordByKey.h"
#include "data/schema/ItemColumns.h"
#include "data/upgrade/SchemaUpgrade.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

#include <tuple>

namespace ambrel::stock {

namespace {

const QString kMarks = QStringLiteral("stockmarks");

// Whether the items database has the table of marks (made here for a database of an earlier
// version or of this one; a later version's is left as it is), known once for the databases in
// force.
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
    if (!there && datastore::mayMakeTables(init::itemsbase, QStringLiteral("items"))) {
        std::ignore = databaseutils::dbcreatetablesB(init::itemsbase, kMarks);
        there = probe();
    }
    (there ? ready : unavailable) = databases;
    return there;
}

// The embedded files are never left without an answer, and the database server keeps no
// transactions to mark.
bool marksWritten() {
    return datastore::server != platform::DatabaseBackend::Embedded &&
           datastore::server != platform::DatabaseBackend::Server && marksReady();
}

// The file as a run reads it: its path, the moment it was last written and its bytes, so that a
// file of the same name written again (the next day's count, the reader's next batch) is another.
QString fileIdentity(const QString& path) {
    const QFileInfo info(path);
    QCryptographicHash digest(QCryptographicHash::Sha256);
    digest.addData(info.absoluteFilePath().toUtf8());
    digest.addData(QByteArray::number(info.lastModified().toMSecsSinceEpoch()));
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        while (!file.atEnd()) digest.addData(file.read(1 << 16));
    }
    return QString::fromLatin1(digest.result().toHex());
}

}  // namespace

void removeSettledMarks() {
    if (!marksWritten()) return;
    datastore::removeDeskMarks(init::itemsbase, kMarks, datastore::rememberedTokens(datastore::WriteKind::Stock));
}

MarkedWrites::MarkedWrites(const QString& path) : file_(fileIdentity(path)) {
    marking_ = marksWritten();
    datastore::LookedUp looked;
    notes_.note(datastore::lookUpRememberedWrites(datastore::WriteKind::Stock, looked));
    removeSettledMarks();
}

MarkedWrites::~MarkedWrites() {
    if (lastMark_.isEmpty() || !db_) return;
    // A mark left behind does no harm: the next run takes it.
    std::ignore = databaseutils::datasqlexecute(
        *db_, QStringLiteral("delete from ") + kMarks + QStringLiteral(" where mark = ?"), {lastMark_});
}

bool MarkedWrites::writtenBefore(const QString& key, const QString& what) {
    const std::optional<datastore::LostWrite> kept =
        datastore::keptForRetry(datastore::WriteKind::Stock, file_ + u'\n' + key);
    if (!kept) return false;
    platform::Status told = platform::Status::success();
    const std::optional<datastore::LostAnswerFound> found = datastore::lookUpRetried(*kept, told);
    notes_.note(told);
    if (!found) {
        // Not applied until it is known whether the lost one was.
        notes_.note(datastore::lostWriteText(*kept, std::nullopt));
        return true;
    }
    if (*found == datastore::LostAnswerFound::NotWritten) return false;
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
    QString mark;
    if (marking_) {
        mark = datastore::newWriteToken();
        platform::Status marked = databaseutils::datasqlexecute(
            db, QStringLiteral("insert into ") + kMarks + QStringLiteral(" (mark) values (?)"), {mark});
        if (marked && !lastMark_.isEmpty()) {
            marked = databaseutils::datasqlexecute(
                db, QStringLiteral("delete from ") + kMarks + QStringLiteral(" where mark = ?"), {lastMark_});
        }
        if (!marked) return failed(marked.reason());
    }
    if (db.commit()) {
        if (marking_) lastMark_ = mark;
        return {.result = WriteOutcome::Result::Written};
    }
    const QString cause = db.errorMessage();
    if (!db.errorIsConnectionLost()) return failed(cause);
    // The connection is gone with its transaction; the run goes on with a new one.
    db_.close();
    if (!marking_) {
        // Without a mark nothing tells whether it was written: it is never told as not written.
        notes_.note(platform::withCause(
            what +
                QStringLiteral(" may or may not have been written: the connection to the database was lost before "
                               "the database answered. It cannot be looked up without the table ") +
                kMarks + QStringLiteral(": look at the stock of ") + id + QStringLiteral(" before counting it again."),
            cause));
        return {.result = WriteOutcome::Result::Unknown};
    }
    const datastore::LostWrite lost{.kind = datastore::WriteKind::Stock,
                                    .databases = datastore::PendingItems::databasesInForce(),
                                    .token = mark,
                                    .mark = mark,
                                    .what = what,
                                    .retry = file_ + u'\n' + key};
    platform::Status completed = platform::Status::success();
    const std::optional<datastore::LostAnswerFound> found = datastore::lookUpLostWrite(lost, completed);
    if (!found) {
        const platform::Status kept = datastore::rememberLostWrite(lost);
        notes_.note(platform::withCause(datastore::lostWriteText(lost, std::nullopt), cause)).note(kept);
        return {.result = WriteOutcome::Result::Unknown};
    }
    if (*found == datastore::LostAnswerFound::Written) {
        lastMark_ = mark;
        notes_.note(datastore::lostWriteText(lost, found));
        return {.result = WriteOutcome::Result::Written};
    }
    return {.result = WriteOutcome::Result::Failed, .failure = datastore::lostWriteText(lost, found)};
}

}  // namespace ambrel::stock
