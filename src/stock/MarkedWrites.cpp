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
#include <QUuid>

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

// Whether the stock writes leave marks: the embedded files are never left without an answer, and
// the database server keeps no transactions to mark.
bool writesMarks() {
    return datastore::server != platform::DatabaseBackend::Embedded &&
           datastore::server != platform::DatabaseBackend::Server && marksReady();
}

// The file as a run reads it: its path, the moment it was last written and its bytes, so that a
// file of the same name written again (the next day's count, other scans from the reader) is another.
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

// A mark is the desk's prefix, 16 hexadecimal digits of the write's retry and 15 of its own, so that
// the same file run again finds what an earlier run committed by its mark alone, whichever desk
// wrote it and whether or not a promise about it could be kept.
constexpr qsizetype kPrefixLength = 9;
constexpr qsizetype kRetryLength = 16;

QString retryPart(const QString& retry) {
    return QString::fromLatin1(
        QCryptographicHash::hash(retry.toUtf8(), QCryptographicHash::Sha256).toHex().left(kRetryLength));
}

QString newMark(const QString& retry) {
    return datastore::UnsettledWrites::deskMark() + retryPart(retry) +
           QUuid::createUuid().toString(QUuid::Id128).left(40 - kPrefixLength - kRetryLength);
}

void removeMark(platform::Database& db, const QString& mark) {
    // A mark left behind does no harm: the next run takes it.
    std::ignore = databaseutils::datasqlexecute(
        db, QStringLiteral("delete from ") + kMarks + QStringLiteral(" where mark = ?"), {mark});
}

}  // namespace

void removeSettledMarks() {
    if (!writesMarks()) return;
    // The marks that a write kept for a look-up or a retry waits for, or one whose promise could not
    // be kept; none is removed while those cannot be read.
    if (const std::optional<QStringList> waiting = datastore::marksWaitedFor(datastore::WriteKind::Stock)) {
        datastore::removeDeskMarks(init::itemsbase, kMarks, *waiting);
    }
}

MarkedWrites::MarkedWrites(const QString& path) : file_(fileIdentity(path)) {
    marking_ = writesMarks();
    datastore::LookedUp looked;
    notes_.note(datastore::lookUpRememberedWrites(datastore::WriteKind::Stock, looked));
    removeSettledMarks();
    if (!marking_ || items() == nullptr) return;
    if (auto marks = databaseutils::datasqlselect(*db_, QStringLiteral("select mark from ") + kMarks)) {
        for (; !marks->eof(); marks->moveNext()) {
            const QString mark = marks->value(1).toString();
            earlierMarks_.insert(mark.mid(kPrefixLength, kRetryLength), mark);
        }
        marks->close();
    }
}

MarkedWrites::~MarkedWrites() {
    if (lastMark_.isEmpty() || !db_) return;
    removeMark(*db_, lastMark_);
}

bool MarkedWrites::writtenBefore(const QString& key, const QString& what) {
    const QString retry = file_ + u'\n' + key;
    const QString part = retryPart(retry);
    // A promise kept about it says; else its mark alone, where no promise could be kept.
    bool written = earlierMarks_.contains(part);
    if (const std::optional<datastore::LostWrite> kept = datastore::keptForRetry(datastore::WriteKind::Stock, retry)) {
        platform::Status told = platform::Status::success();
        const std::optional<datastore::LostAnswerFound> found = datastore::lookUpRetried(*kept, told);
        notes_.note(told);
        if (!found) {
            // Not applied until it is known whether the lost one was.
            notes_.note(datastore::lostWriteText(*kept, std::nullopt));
            return true;
        }
        written = written || *found != datastore::LostAnswerFound::NotWritten;
    }
    // What an earlier run of the file committed is taken by this one: a third run counts as asked.
    for (const QString& mark : earlierMarks_.values(part)) {
        if (platform::Database* db = items()) removeMark(*db, mark);
    }
    earlierMarks_.remove(part);
    if (!written) return false;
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
        mark = newMark(file_ + u'\n' + key);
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
        // Its mark stays for the same file run again, which finds it there.
        const QString text = datastore::UnsettledWrites::unkept(mark)
                                 ? datastore::unkeptWriteText(what, QStringLiteral("the stock of ") + id) +
                                       QStringLiteral(" The same file run again as it is does not write it twice.")
                                 : datastore::lostWriteText(lost, std::nullopt);
        notes_.note(platform::withCause(text, cause)).note(kept);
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
