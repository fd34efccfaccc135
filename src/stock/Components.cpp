/*
 * Keeps the parts lists of kits and checks scanned kits against them. A link is a row of complist
 * in the log database, while masters and parts are looked up in the items database.
 * attachComponent adds or removes links; checkComponents reads a scan file, cuts it into groups by
 * master, compares each group with the master's links and writes the findings to a result file.
 * The counted check also takes each missing part from stock through a FileRun, which is ended
 * after the walk. The last two functions find items whose stock is down to their reorder level.
 */
#include "stock/Components.h"

#include "core/Init.h"
#include "data/Connections.h"
#include "data/Gateway.h"
#include "data/Transactions.h"
#include "data/booking/LostAnswers.h"
#include "data/booking/PendingItems.h"
#include "data/booking/WriteMarks.h"
#include "data/records/RecordByKey.h"
#include "data/schema/ItemColumns.h"
#include "platform/Application.h"
#include "platform/AtomicWriter.h"
#include "platform/Dates.h"
#include "platform/Text.h"
#include "stock/FileRun.h"

#include <QFileInfo>

namespace ambrel::stock {

namespace {

using databaseutils::OpenDatabase;
using platform::Code;
using platform::Status;

datastore::CheckOutcome checkRefusal(Code code, const QString& text, datastore::BookingInput about) {
    return {.status = Status::failure(code, text), .about = about};
}

// The item's row, or nothing; a lookup that fails reads as no row.
std::optional<QStringList> itemRow(platform::Database& db, const QString& id) {
    const auto rows = datastore::selectByKey(db, datastore::recordKind(datastore::RecordKind::Item), id,
                                             {.columns = {QStringLiteral("itemfield1"), QStringLiteral("itemfield2")}});
    if (!rows || rows->eof()) return std::nullopt;
    // Columns of a row count from 1, in the order asked for above.
    QStringList row{rows->value(1).toString(), rows->value(2).toString()};
    rows->close();
    return row;
}

}  // namespace

// Checks the master, the part and then the two against each other before anything is written, and
// makes the change in a transaction on the log database. From the look-up of remembered links on,
// every return has to pass on `told`, or the operator never hears what became of an earlier link.
datastore::CheckOutcome attachComponent(const QString& master, const QString& part, bool unlink) {
    using datastore::BookingInput;
    QString description;
    {
        OpenDatabase items(init::itemsbase);
        if (!items) return {.status = items.status()};
        // A blank master is not looked up and goes on to the part's check. The refusal points at
        // the User input for the master and at the Item input for the part.
        if (!master.trimmed().isEmpty() && !itemRow(*items, master)) {
            return checkRefusal(Code::NotFound, QStringLiteral("No such Item"), BookingInput::User);
        }
        const std::optional<QStringList> row = itemRow(*items, part);
        if (!row) return checkRefusal(Code::NotFound, QStringLiteral("No such item"), BookingInput::Item);
        // The link keeps this text as its itename: a copy of the item's two columns as they stand
        // now, joined by a comma.
        description = row->join(u',');
    }
    if (platform::sameText(part, master)) {
        return checkRefusal(Code::Refused, QStringLiteral("You cannot insert an item into itself"), BookingInput::None);
    }
    // Taken once, so that the date, time and seconds of the row belong to the same instant.
    const QDateTime moment = platform::now();
    const QString what = unlink ? QStringLiteral("The removal of ") + part + QStringLiteral(" from the kit ") + master
                                : QStringLiteral("The link of ") + part + QStringLiteral(" to the kit ") + master;
    // Links of this desk whose answer was lost are looked up first and told: a kit may need two of a
    // part, so each link asked for is one of its own.
    Status told = Status::success();
    if (!unlink) {
        datastore::LookedUp looked;
        told = datastore::lookUpRememberedWrites(datastore::WriteKind::Link, looked);
    }
    datastore::Transactions work;
    if (const Status begun = work.begin({init::logbase}); !begun) {
        return {.status = (work.cause().isEmpty() ? begun : Status::failure(work.cause())).after(told)};
    }
    if (unlink) {
        // Removes every row of the pair: a kit linked twice to the same part loses both links.
        work.execute(init::logbase, QStringLiteral("delete from complist where masteritemid = ? and itemid = ?"),
                     {master, part});
    } else {
        work.execute(
            init::logbase,
            QStringLiteral("insert into complist (date, time, seconds, masteritemid, itemid, itename, username) "
                           "values (?, ?, ?, ?, ?, ?, '')"),
            {platform::shortDate(moment.date()), platform::shortTime(moment.time()), platform::secondsText(moment),
             master, part, description});
    }
    // Set up before the commit, told its outcome right after, and still needed below, where its
    // token identifies a write whose answer was lost.
    datastore::WriteMark mark(work);
    const datastore::Transactions::Committed committed = work.commit();
    mark.committed(committed);
    if (committed == datastore::Transactions::Committed::All) return {.status = told};
    // Any outcome but All and Unknown is reported as a failure with its cause; only Unknown goes
    // on to the look-up.
    if (committed != datastore::Transactions::Committed::Unknown) {
        return {.status = Status::failure(work.cause()).after(told)};
    }
    // The answer was lost: looked up by its mark.
    const datastore::LostWrite lost{.kind = datastore::WriteKind::Link,
                                    .databases = datastore::PendingItems::databasesInForce(),
                                    .token = mark.token(),
                                    .mark = mark.token(),
                                    .what = what};
    // A removal needs no look-up by mark: repeating the delete when the rows are already gone
    // matches nothing. A repeated insert would add a second link, so that case is looked up.
    if (unlink) {
        return {.status = datastore::lostRemoval(lost, QStringLiteral("Removing it again does no harm."), work.cause())
                              .after(told)};
    }
    Status completed = Status::success();
    const auto [found, text, kept] = datastore::lookUpAtOnce(lost, completed);
    if (found == datastore::LostAnswerFound::Written) return {.status = told.note(text)};
    // When the look-up settled nothing, its text is joined with the cause of the lost commit.
    return {.status = Status::failure(found ? text : platform::withCause(text, work.cause())).after(told).note(kept)};
}

namespace {

struct Link {
    QString id;
    QString name;
};

// Compares the groups of one scan file with their links and gathers the findings in `lines`, and
// stock changes that failed in `failures`. It keeps references to the hooks and the run, so both
// must outlive it.
class KitCheck {
public:
    // `writes` takes the missing parts from stock (the counted check); `items` looks the masters up.
    KitCheck(CheckKind kind, const RunHooks& hooks, FileRun* writes, std::function<platform::Database*()> items)
        : kind_(kind), hooks_(hooks), writes_(writes), items_(std::move(items)) {}

    // Walks the records group by group; false when the operator stopped the check.
    bool run(const QList<ScanRecord>& records) {
        const qsizetype n = records.size();
        // For the records A, x, y, A, B, z, B the first group is x, y: j stops at 3, i moves there
        // and then past it to 4, where B opens the next group. An empty record where a master is
        // expected is skipped alone.
        qsizetype i = 0;
        while (i < n) {
            const QString master = records.at(i).first;
            if (!master.isEmpty()) {
                // The group: every record up to the closing one (the master again) or the end.
                QStringList scanned;
                qsizetype j = i + 1;
                for (; j < n && !platform::sameText(records.at(j).first, master); ++j) {
                    scanned.append(records.at(j).first);
                }
                group(master, scanned);
                i = j;
            }
            // Counts one for the turn, on top of the scans that group() adds: A, x, y, A gives 3.
            // As a group can add many at once, the batch is tested with >= 50, not for equality.
            ++shown_;
            ++batch_;
            // Asked only between groups, so a group once begun is compared to its end.
            if (hooks_.cancelRequested && hooks_.cancelRequested()) return false;
            if (batch_ >= 50) {
                batch_ = 0;
                if (hooks_.pumpEvents) hooks_.pumpEvents();
                if (hooks_.progress) {
                    hooks_.progress(QStringLiteral("Component Checking In Progress...\rNow importing ") +
                                    init::data1title + u' ' + QString::number(shown_));
                }
            }
            ++i;  // past the closing line
        }
        return true;
    }

    QString lines;
    QStringList failures;

private:
    // Adds one finding: each field goes through resultField, and a carriage return ends the line.
    void line(const QStringList& fields) {
        QStringList quoted;
        for (const QString& field : fields) quoted.append(resultField(field));
        lines += quoted.join(u',') + u'\r';
    }

    void group(const QString& master, const QStringList& scanned) {
        // Counted before the master is looked up, so a group's number depends only on its place in
        // the file; the stock keys are built on it.
        ++groups_;
        missing_ = 0;
        const bool counted = kind_ == CheckKind::Counted;
        // The database is asked for anew at each group. Without a master there are no links to
        // compare: every scan is listed as Extra and no stock is taken.
        if (platform::Database* items = items_(); items == nullptr || !itemRow(*items, master)) {
            line(counted ? QStringList{master, {}, QStringLiteral("0"), QStringLiteral("Master Missing")}
                         : QStringList{master, {}, QStringLiteral("Master Missing")});
            for (const QString& id : scanned) {
                line(counted ? QStringList{master, id, QStringLiteral("-1"), QStringLiteral("Extra")}
                             : QStringList{master, id, QStringLiteral("Extra")});
            }
            return;
        }
        const QList<Link> links = linksOf(master);
        if (counted) {
            shown_ += int(scanned.size());
            batch_ += int(scanned.size());
            countedGroup(master, links, scanned);
        } else {
            QStringList nonBlank;
            for (const QString& id : scanned) {
                ++shown_;
                ++batch_;
                if (!id.isEmpty()) nonBlank.append(id);
            }
            plainGroup(master, links, nonBlank);
        }
    }

    // Compares by presence in both directions, not by number: a part linked once and scanned three
    // times still gives Complete.
    void plainGroup(const QString& master, const QList<Link>& links, const QStringList& scanned) {
        const auto contains = [](const auto& list, const QString& id, auto idOf) {
            for (const auto& entry : list) {
                if (platform::sameText(idOf(entry), id)) return true;
            }
            return false;
        };
        const auto self = [](const QString& id) { return id; };
        const auto linkId = [](const Link& link) { return link.id; };
        bool found = false;
        for (const Link& link : links) {
            if (!contains(scanned, link.id, self)) {
                line({master, link.id, QStringLiteral("Missing")});
                found = true;
            }
        }
        for (const QString& id : scanned) {
            if (!contains(links, id, linkId)) {
                line({master, id, QStringLiteral("Extra")});
                found = true;
            }
        }
        if (!found) line({master, {}, QStringLiteral("Complete")});
    }

    // Pairs each link with one scan not yet used. With the links P, P, Q and the scans P, Q, the
    // first P takes scan 0, the second P finds none and is Missing, and Q takes scan 1. Complete
    // means that no link went unpaired.
    void countedGroup(const QString& master, const QList<Link>& links, const QStringList& scanned) {
        QList<bool> used(scanned.size(), false);
        bool missing = false;
        for (const Link& link : links) {
            qsizetype match = -1;
            for (qsizetype k = 0; k < scanned.size() && match < 0; ++k) {
                if (!used.at(k) && platform::sameText(scanned.at(k), link.id)) match = k;
            }
            if (match >= 0) {
                used[match] = true;
                continue;
            }
            missing = true;
            line({master, link.id, QStringLiteral("1"), link.name, QStringLiteral("Missing")});
            takeOneFromStock(master, link.id);
        }
        if (!missing) line({master, {}, QStringLiteral("0"), QStringLiteral("Complete")});
    }

    // One entry per row, so a part linked twice comes back twice, which the counted check relies
    // on.
    QList<Link> linksOf(const QString& master) {
        QList<Link> links;
        OpenDatabase log(init::logbase);
        if (!log) return links;
        const auto rows = databaseutils::datasqlselect(
            *log, QStringLiteral("select itemid, itename from complist where masteritemid = ?"), {master});
        for (; rows && !rows->eof(); rows->moveNext()) {
            links.append({rows->value(1).toString(), rows->value(2).toString()});
        }
        if (rows) rows->close();
        return links;
    }

    // An empty or unreadable stock counts as 0, as in the stock counts.
    void takeOneFromStock(const QString& master, const QString& id) {
        // The key must come out the same when the file is checked again: the second part missing
        // from the third group is always "kit\n3\n2". That is why missing_ goes up before the
        // early return, even when nothing is written.
        const QString what =
            QStringLiteral("The stock change of ") + id + QStringLiteral(" for the part missing from ") + master;
        // Its place in the file: the group, and the part missing there.
        const QString key = QStringLiteral("kit\n%1\n%2").arg(groups_).arg(++missing_);
        // Not when the file was checked to its end before and is not to take its parts again.
        if (writes_ == nullptr || !writes_->writes() || writes_->writtenBefore(key)) return;
        const WriteOutcome done =
            writes_->write([&](platform::Database& items) { return addUnits(items, id, -1); }, what, key, id);
        // Only a failed change is listed; the walk goes on with the next link.
        if (done.result == WriteOutcome::Result::Failed) failures.append(done.failure);
    }

    CheckKind kind_;
    const RunHooks& hooks_;
    // Null for the plain check, which takes nothing from stock.
    FileRun* writes_;
    std::function<platform::Database*()> items_;
    int shown_ = 0;
    int batch_ = 0;
    int groups_ = 0;   // the groups of the file so far
    int missing_ = 0;  // the parts missing from the group so far
};

}  // namespace

// Reads the whole file before the first group is compared, so an unreadable file changes no stock.
// A stopped check still returns a report, with `cancelled` set and the findings up to then.
platform::Result<CheckReport> checkComponents(const QString& path, CheckKind kind, const RunHooks& hooks) {
    if (path.isEmpty() || !QFileInfo::exists(path)) {
        return Status::failure(Code::NotFound, QStringLiteral("Update cancelled no file chosen"));
    }
    platform::Result<QList<ScanRecord>> records = readScanFile(path);
    if (!records) return records.status();
    CheckReport report;
    Status notes = Status::success();
    if (kind == CheckKind::Counted) {
        FileRun writes(path, FileKind::KitCheck, hooks.runAgain);
        if (writes.items() == nullptr) return writes.openFailure();
        KitCheck check(kind, hooks, &writes, [&writes] { return writes.items(); });
        report.cancelled = !check.run(*records);
        // Told whether the check was stopped, and called before the notes are read.
        writes.end(report.cancelled);
        report.lines = check.lines;
        report.failures = check.failures;
        notes = writes.notes();
    } else {
        // Writes nothing: no run of it is kept.
        OpenDatabase items(init::itemsbase);
        if (!items) return items.status();
        KitCheck check(kind, hooks, nullptr, [&items] { return items ? items.get() : nullptr; });
        report.cancelled = !check.run(*records);
        report.lines = check.lines;
    }
    // With no findings the result file of an earlier check stays as it was.
    if (!report.lines.isEmpty()) {
        const QString file = platform::appPath(kComponentResults);
        if (const Status written = platform::AtomicWriter::writeFile(file, report.lines.toUtf8()); !written) {
            // A note rather than a failure: the stock may have changed by now, and the caller
            // still gets the findings in the report.
            notes.note(
                platform::withCause(QStringLiteral("The findings could not be written to ") + file, written.reason()));
        }
    }
    return platform::Result<CheckReport>(std::move(report), notes);
}

// Takes two values in this order: the text that the trimmed level must differ from, and the one
// that replaces a null stock. The casts make it a comparison of numbers: level 10 against stock 9
// matches, while as text "10" sorts before "9". Equal values match too.
QString reorderCondition() {
    return QStringLiteral(
               "trim(itemfield15) <> ? and cast(itemfield15 as decimal(20,4)) >= cast(coalesce(%1, ?) as "
               "decimal(20,4))")
        .arg(databaseutils::kItemStock.name);
}

platform::Result<bool> itemsAtReorderLevel() {
    OpenDatabase items(init::itemsbase);
    if (!items) return items.status();
    const auto rows =
        databaseutils::datasqlselect(*items, QStringLiteral("select itemfield0 from items where ") + reorderCondition(),
                                     {QStringLiteral(""), QStringLiteral("")});
    if (!rows) return rows.status();
    // Whether a first row exists is all that is asked; no row is read.
    const bool any = !rows.value()->eof();
    rows.value()->close();
    return any;
}

}  // namespace ambrel::stock
