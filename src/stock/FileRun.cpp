#include "stock/FileRun.h"

#include "core/Datastore.h"
#include "core/Init.h"
#include "data/Gateway.h"
#include "data/Transactions.h"
#include "data/booking/LostAnswers.h"
#include "data/booking/PendingItems.h"
#include "data/booking/UnsettledWrites.h"
#include "data/upgrade/SchemaUpgrade.h"
#include "platform/Application.h"
#include "platform/Dates.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>

#include <tuple>

namespace ambrel::stock {

namespace {

const QString kRuns = QStringLiteral("stockruns");
const QString kEntries = QStringLiteral("stockentries");
// The table in which earlier versions marked their stock writes.
const QString kEarlierMarks = QStringLiteral("stockmarks");

// How long a run is kept after it began: a file run again later is a new run.
constexpr qint64 kKeptDays = 30;

// Whether the items database has the tables of runs (made here for a database of an earlier
// version or of this one; a later version's is left as it is), known once for the databases in
// force.
bool runsReady() {
    static QString ready;
    static QString unavailable;
    const QString databases = datastore::PendingItems::databasesInForce();
    if (ready == databases) return true;
    if (unavailable == databases) return false;
    const auto probe = [] {
        databaseutils::OpenDatabase db(init::itemsbase);
        if (!db) return false;
        for (const QString& table : {kRuns, kEntries}) {
            if (!databaseutils::datasqlselect(*db, QStringLiteral("select run from %1 where 1 = 0").arg(table)).ok())
                return false;
        }
        return true;
    };
    bool there = probe();
    if (!there && datastore::mayMakeTables(init::itemsbase, QStringLiteral("items"))) {
        for (const QString& table : {kRuns, kEntries})
            std::ignore = databaseutils::dbcreatetablesB(init::itemsbase, table);
        there = probe();
    }
    (there ? ready : unavailable) = databases;
    return there;
}

// The database server back end keeps no transactions to run an entry in.
bool keepsRuns() { return datastore::server != platform::DatabaseBackend::Server && runsReady(); }

QString kindWord(FileKind kind) {
    switch (kind) {
        case FileKind::CountsAdded:
            return QStringLiteral("count+");
        case FileKind::CountsTaken:
            return QStringLiteral("count-");
        case FileKind::KitCheck:
            return QStringLiteral("kit");
    }
    return {};
}

QString hex(QCryptographicHash& digest) { return QString::fromLatin1(digest.result().toHex()); }

QByteArray bytesOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The file as a run knows it, wherever it lies: what the run does, its name and its bytes, so that
// the same scans run again from another folder, or written again as they were, are the same file.
QString fileDigest(FileKind kind, const QString& path, const QByteArray& bytes) {
    QCryptographicHash digest(QCryptographicHash::Sha256);
    digest.addData((kindWord(kind) + u'\n' + QFileInfo(path).fileName() + u'\n').toUtf8());
    digest.addData(bytes);
    return hex(digest);
}

// The file as an earlier version knew it: its path, the moment it was last written and its bytes.
QString earlierIdentity(const QString& path, const QByteArray& bytes) {
    const QFileInfo info(path);
    QCryptographicHash digest(QCryptographicHash::Sha256);
    digest.addData(info.absoluteFilePath().toUtf8());
    digest.addData(QByteArray::number(info.lastModified().toMSecsSinceEpoch()));
    digest.addData(bytes);
    return hex(digest);
}

// An earlier version's mark is its desk's prefix, 16 hexadecimal digits of the entry it wrote and 15
// of its own.
constexpr qsizetype kPrefixLength = 9;
constexpr qsizetype kEntryLength = 16;

QString earlierPart(const QString& identity, const QString& place) {
    return QString::fromLatin1(QCryptographicHash::hash((identity + u'\n' + place).toUtf8(), QCryptographicHash::Sha256)
                                   .toHex()
                                   .left(kEntryLength));
}

QString deskWords() {
    return QSysInfo::machineHostName() + QStringLiteral(" (") + QDir::toNativeSeparators(platform::appFolder()) + u')';
}

QString momentWords(const QString& seconds) {
    const QDateTime moment = platform::momentFromSeconds(platform::secondsFromText(seconds));
    return QStringLiteral("on ") + platform::shortDate(moment.date()) + QStringLiteral(" at ") +
           platform::shortTime(moment.time());
}

// "1 count it wrote is", "2 counts it wrote are".
QString counted(int n, FileKind kind) {
    const bool one = n == 1;
    if (kind == FileKind::KitCheck) {
        return QString::number(n) + (one ? QStringLiteral(" part it took from the stock is not taken again.")
                                         : QStringLiteral(" parts it took from the stock are not taken again."));
    }
    return QString::number(n) + (one ? QStringLiteral(" count it wrote is not written again.")
                                     : QStringLiteral(" counts it wrote are not written again."));
}

void removeRun(platform::Database& db, const QString& run) {
    if (!db.writeTransaction()) return;
    const bool removed =
        databaseutils::datasqlexecute(db, QStringLiteral("delete from %1 where run = ?").arg(kEntries), {run}).ok() &&
        databaseutils::datasqlexecute(db, QStringLiteral("delete from %1 where run = ?").arg(kRuns), {run}).ok();
    // A run that cannot go now goes with a later run's look.
    if (!removed || !db.commit()) std::ignore = db.rollback();
}

// The records of the runs that began more than a month ago go, each whole with its entries.
void letExpiredRunsGo(platform::Database& db) {
    const QString before = platform::secondsText(platform::secondsSince1904(platform::now()) - kKeptDays * 86400);
    QStringList expired;
    if (auto runs = databaseutils::datasqlselect(db, QStringLiteral("select run from %1 where began < ?").arg(kRuns),
                                                 {before})) {
        for (; !runs->eof(); runs->moveNext()) expired.append(runs->value(1).toString());
        runs->close();
    }
    for (const QString& run : expired) removeRun(db, run);
}

}  // namespace

struct FileRun::Kept {
    QString run;
    int number = 0;
    QString began;
    QString desk;
    QString ended;
};

namespace {

std::optional<FileRun::Kept> keptRun(platform::Database& db, const QString& condition, const QString& value) {
    std::optional<FileRun::Kept> newest;
    auto runs = databaseutils::datasqlselect(
        db, QStringLiteral("select run, began, desk, ended from %1 where %2 = ?").arg(kRuns, condition), {value});
    if (!runs) return newest;
    for (; !runs->eof(); runs->moveNext()) {
        FileRun::Kept kept{.run = runs->value(1).toString(),
                           .began = runs->value(2).toString(),
                           .desk = runs->value(3).toString(),
                           .ended = runs->value(4).toString()};
        kept.number = kept.run.section(u'.', -1).toInt();
        if (!newest || kept.number > newest->number) newest = kept;
    }
    runs->close();
    return newest;
}

}  // namespace

FileRun::FileRun(const QString& path, FileKind kind, const platform::Decide& again) : path_(path), kind_(kind) {
    datastore::LookedUp looked;
    for (const datastore::WriteKind lost : {datastore::WriteKind::StockRun, datastore::WriteKind::Stock}) {
        notes_.note(datastore::lookUpRememberedWrites(lost, looked));
    }
    keeps_ = keepsRuns();
    if (!keeps_ || items() == nullptr) return;
    const QByteArray bytes = bytesOf(path);
    digest_ = fileDigest(kind, path, bytes);
    letExpiredRunsGo(*db_);
    if (const std::optional<Kept> newest = keptRun(*db_, QStringLiteral("file"), digest_)) {
        number_ = newest->number + 1;
        if (newest->ended.isEmpty()) {
            takeUp(*newest);
        } else if (!again || !again({.text = againQuestion(*newest)})) {
            writes_ = false;
            return;
        }
    }
    // What an earlier version wrote of the same file, which no run took up yet.
    if (auto marks = databaseutils::datasqlselect(*db_, QStringLiteral("select mark from ") + kEarlierMarks)) {
        for (; !marks->eof(); marks->moveNext()) {
            const QString mark = marks->value(1).toString();
            earlierMarks_.insert(mark.mid(kPrefixLength, kEntryLength), mark);
        }
        marks->close();
    }
    if (earlierMarks_.isEmpty()) return;
    earlierIdentity_ = earlierIdentity(path, bytes);
    if (auto taken = databaseutils::datasqlselect(
            *db_, QStringLiteral("select mark from %1 where outcome = 'E'").arg(kEntries))) {
        for (; !taken->eof(); taken->moveNext()) earlierTaken_.insert(taken->value(1).toString());
        taken->close();
    }
}

QString FileRun::fileName() const { return QFileInfo(path_).fileName(); }

QString FileRun::againQuestion(const Kept& kept) const {
    const QString done =
        fileName() + (kind_ == FileKind::KitCheck ? QStringLiteral(" was checked ") : QStringLiteral(" was counted ")) +
        momentWords(kept.began) + QStringLiteral(" by the desk ") + kept.desk + QStringLiteral(", to its end: ");
    switch (kind_) {
        case FileKind::CountsAdded:
            return done + QStringLiteral("its counts were added to the stock then. Add them again?");
        case FileKind::CountsTaken:
            return done + QStringLiteral("its counts were taken from the stock then. Take them again?");
        case FileKind::KitCheck:
            break;
    }
    return done + QStringLiteral(
                      "the parts missing then were taken from the stock. Take the missing parts from the "
                      "stock again?");
}

void FileRun::takeUp(const Kept& kept) {
    run_ = kept.run;
    number_ = kept.number;
    takenUp_ = QStringLiteral("A run of ") + fileName() + QStringLiteral(" begun ") + momentWords(kept.began) +
               QStringLiteral(" by the desk ") + kept.desk + QStringLiteral(" did not reach its end: ");
    if (platform::Database* db = items()) {
        if (auto entries = databaseutils::datasqlselect(
                *db, QStringLiteral("select place from %1 where run = ?").arg(kEntries), {run_})) {
            for (; !entries->eof(); entries->moveNext()) written_.insert(entries->value(1).toString());
            entries->close();
        }
    }
}

platform::Status FileRun::haveRun() {
    if (!run_.isEmpty()) return platform::Status::success();
    platform::Database* db = items();
    if (db == nullptr) return openFailure();
    const QString run = digest_ + u'.' + QString::number(number_);
    const platform::Status made = databaseutils::datasqlexecute(
        *db, QStringLiteral("insert into %1 (run, file, name, began, desk) values (?, ?, ?, ?, ?)").arg(kRuns),
        {run, digest_, fileName(), platform::secondsText(platform::now()), deskWords()});
    if (made) {
        run_ = run;
        return made;
    }
    if (db->errorIsConnectionLost()) db_.close();
    // Made meanwhile by another desk that runs the same file (or by this one, its answer lost): the
    // two runs are one.
    db = items();
    if (db == nullptr) return made;
    const std::optional<Kept> there = keptRun(*db, QStringLiteral("run"), run);
    if (!there) return made;
    takeUp(*there);
    return platform::Status::success();
}

QString FileRun::earlierMark(const QString& place) const {
    if (earlierMarks_.isEmpty()) return {};
    const QString mark = earlierMarks_.value(earlierPart(earlierIdentity_, place));
    return earlierTaken_.contains(mark) ? QString() : mark;
}

bool FileRun::writtenBefore(const QString& place) {
    if (written_.contains(place)) {
        ++writtenBefore_;
        return true;
    }
    const QString earlier = earlierMark(place);
    if (earlier.isEmpty()) return false;
    // Kept in this run's record, so that a file run again later on purpose is written as asked; it
    // stays the earlier version's in its own table.
    if (haveRun()) {
        if (platform::Database* db = items(); db != nullptr) {
            std::ignore = databaseutils::datasqlexecute(
                *db, QStringLiteral("insert into %1 (mark, run, place, outcome) values (?, ?, ?, 'E')").arg(kEntries),
                {earlier, run_, place});
        }
    }
    ++earlierWritten_;
    return true;
}

platform::Database* FileRun::items() {
    if (!db_) db_ = databaseutils::OpenDatabase(init::itemsbase);
    return db_ ? db_.get() : nullptr;
}

WriteOutcome FileRun::write(const std::function<platform::Status(platform::Database&)>& statements, const QString& what,
                            const QString& place, const QString& id) {
    WriteOutcome done;
    if (keeps_) {
        if (const platform::Status run = haveRun(); !run) {
            whole_ = false;
            return {.failure = platform::withCause(id, run.reason())};
        }
    }
    // When every try lost, the last one's failure says to whom.
    std::ignore = datastore::Transactions::retriedWhileLocked([&] {
        platform::Database* db = items();
        if (db == nullptr) {
            done = {.failure = platform::withCause(id, openFailure().reason())};
            return false;
        }
        bool lostToAnother = false;
        // Begun as a writer, so that the embedded file is held from the first statement on.
        if (!db->writeTransaction()) {
            done = finish(platform::Status::failure(db->errorMessage()), what, id, {}, &lostToAnother);
            return lostToAnother;
        }
        QString mark;
        platform::Status ran = platform::Status::success();
        if (keeps_) {
            mark = datastore::newWriteToken();
            ran = databaseutils::datasqlexecute(
                *db, QStringLiteral("insert into %1 (mark, run, place, outcome) values (?, ?, ?, 'W')").arg(kEntries),
                {mark, run_, place});
            if (!ran && db->errorIsDuplicateKey()) {
                // Another desk's run of the same file wrote it meanwhile.
                std::ignore = db->rollback();
                ++writtenBefore_;
                done = {.result = WriteOutcome::Result::Taken};
                return false;
            }
        }
        if (ran) ran = statements(*db);
        done = finish(ran, what, id, mark, &lostToAnother);
        return lostToAnother;
    });
    if (done.result == WriteOutcome::Result::Failed || done.result == WriteOutcome::Result::Unknown) whole_ = false;
    return done;
}

WriteOutcome FileRun::finish(const platform::Status& ran, const QString& what, const QString& id, const QString& mark,
                             bool* lostToAnother) {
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
    if (db.commit()) return {.result = WriteOutcome::Result::Written};
    const QString cause = db.errorMessage();
    if (!db.errorIsConnectionLost()) return failed(cause);
    // The connection is gone with its transaction; the run goes on with a new one.
    db_.close();
    if (mark.isEmpty()) {
        // Without a mark nothing tells whether it was written: it is never told as not written.
        notes_.note(platform::withCause(
            what +
                QStringLiteral(" may or may not have been written: the connection to the database was lost before "
                               "the database answered. It cannot be looked up without the table ") +
                kEntries + QStringLiteral(": look at the stock of ") + id +
                QStringLiteral(" before counting it again."),
            cause));
        return {.result = WriteOutcome::Result::Unknown};
    }
    const datastore::LostWrite lost{.kind = datastore::WriteKind::StockRun,
                                    .databases = datastore::PendingItems::databasesInForce(),
                                    .token = mark,
                                    .mark = mark,
                                    .what = what,
                                    .run = run_};
    platform::Status completed = platform::Status::success();
    const std::optional<datastore::LostAnswerFound> found = datastore::lookUpLostWrite(lost, completed);
    if (!found) {
        const platform::Status kept = datastore::rememberLostWrite(lost);
        // Its mark stays with the run, which the same file run again takes up.
        const QString text = datastore::UnsettledWrites::unkept(mark)
                                 ? datastore::unkeptWriteText(what, QStringLiteral("the stock of ") + id) +
                                       QStringLiteral(" The same file run again as it is does not write it twice.")
                                 : datastore::lostWriteText(lost, std::nullopt);
        notes_.note(platform::withCause(text, cause)).note(kept);
        return {.result = WriteOutcome::Result::Unknown};
    }
    if (*found == datastore::LostAnswerFound::Written) {
        notes_.note(datastore::lostWriteText(lost, found));
        return {.result = WriteOutcome::Result::Written};
    }
    return {.result = WriteOutcome::Result::Failed, .failure = datastore::lostWriteText(lost, found)};
}

void FileRun::end(bool stopped) {
    if (keeps_ && writes_ && !run_.isEmpty() && !stopped && whole_) {
        if (platform::Database* db = items()) {
            // One left open is taken up by the same file run again, which finds it whole.
            std::ignore =
                databaseutils::datasqlexecute(*db, QStringLiteral("update %1 set ended = ? where run = ?").arg(kRuns),
                                              {platform::secondsText(platform::now()), run_});
        }
    }
    if (writtenBefore_ > 0) {
        const QString before = takenUp_.isEmpty() ? QStringLiteral("Another desk ran ") + fileName() +
                                                        QStringLiteral(" at the same time: the ")
                                                  : takenUp_ + QStringLiteral("the ");
        notes_.note(before + counted(writtenBefore_, kind_));
    }
    if (earlierWritten_ > 0) {
        notes_.note(QStringLiteral("A run of ") + fileName() +
                    QStringLiteral(" by an earlier version of the program did not reach its end: the ") +
                    counted(earlierWritten_, kind_));
    }
}

}  // namespace ambrel::stock
