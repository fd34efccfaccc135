#include "stock/StockCounts.h"

#include "core/Init.h"
#include "data/Connections.h"
#include "data/Gateway.h"
#include "data/records/RecordByKey.h"
#include "data/schema/ItemColumns.h"
#include "platform/Dates.h"
#include "platform/Numbers.h"
#include "platform/Text.h"
#include "stock/FileRun.h"

#include <QFileInfo>

#include <cmath>
#include <limits>

namespace ambrel::stock {

namespace {

qint64 countOf(const QString& text) { return platform::leadingInteger(text); }

bool isDel(const QString& text) { return platform::sameText(text, u"del"); }

// A continuation line's digits after the count; a damaged file's run of them stays at the largest
// count of its sign rather than wrapping round.
qint64 continued(qint64 count, qint64 digits) {
    qint64 grown = 0;
    if (__builtin_mul_overflow(count, 10, &grown) || __builtin_add_overflow(grown, digits, &grown)) {
        return count < 0 ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max();
    }
    return grown;
}

}  // namespace

QList<CountEntry> countEntries(const QList<ScanRecord>& records, int* skippedPairs) {
    QList<CountEntry> entries;
    int pairs = 0;
    const qsizetype n = records.size();
    qsizetype i = 0;
    while (i < n) {
        const ScanRecord& record = records.at(i);
        CountEntry entry{.id = record.first};
        if (record.fields == 2) {
            entry.count = countOf(record.second);
            if (entry.count == 0) entry.count = 1;
            entries.append(entry);
            ++i;
            continue;
        }
        ++i;
        if (i >= n) {
            entries.append(entry);
            break;
        }
        const QString& candidate = records.at(i).first;
        const bool quantityLine = !candidate.isEmpty() && candidate.size() < 4 && countOf(candidate) < 100;
        if (quantityLine) {
            entry.count = countOf(candidate);
            // Continuation lines up to the next record of four or more characters, which is the
            // next item record.
            for (++i; i < n; ++i) {
                const QString& text = records.at(i).first;
                if (text.size() >= 4) break;
                if (isDel(text)) {
                    entry.count = 0;
                } else if (!text.isEmpty()) {
                    entry.count = continued(entry.count, countOf(text));
                }
            }
            entries.append(entry);
        } else if (!isDel(entry.id)) {
            entries.append(entry);
        } else {
            ++pairs;
            ++i;
        }
    }
    if (skippedPairs != nullptr) *skippedPairs = pairs;
    return entries;
}

namespace {

// One entry's statements, within the write transaction of its run (FileRun::write). `inserts` tells
// whether they make a new item.
platform::Status applyEntry(platform::Database& db, const CountEntry& entry, CountDirection direction, bool* inserts) {
    const QDateTime moment = platform::now();
    const QString date = platform::shortDate(moment.date());
    const QString time = platform::shortTime(moment.time());
    const bool adding = direction == CountDirection::Add;
    const auto held = heldUnits(db, entry.id);
    // A read refused (another desk's lock that the wait gave up on, a deadlock) says nothing of
    // whether the item is on file: its own failure is the entry's.
    if (!held) return held.status();
    if (*held) {
        const double current = **held;
        const double units = adding ? current + double(entry.count) : current - double(entry.count);
        return databaseutils::datasqlexecute(
            db,
            QStringLiteral("update items set itemfield13 = ?, itemfield14 = ?, %1 = ?, itemfield30 = 'M' "
                           "where itemfield0 = ?")
                .arg(databaseutils::kItemStock.name),
            {date, time, unitsText(units), entry.id});
    }
    // One statement makes the whole row, so that no bare ID is left behind.
    *inserts = true;
    const QString units = adding ? platform::integerText(entry.count) : QStringLiteral("0");
    const QVariant counted = adding && entry.count > 1 ? QVariant(QStringLiteral("M")) : QVariant(QString());
    return databaseutils::datasqlexecute(
        db,
        QStringLiteral("insert into items (itemfield0, %1, itemfield13, itemfield14, %2, "
                       "itemfield30) values (?, 'NEW', ?, ?, ?, ?)")
            .arg(databaseutils::kItemStatus.name, databaseutils::kItemStock.name),
        {entry.id, date, time, units, counted});
}

// The entry as the operator is told of it.
QString countText(const CountEntry& entry, CountDirection direction) {
    return QStringLiteral("The count of ") + platform::integerText(entry.count) +
           (direction == CountDirection::Add ? QStringLiteral(" added to ") : QStringLiteral(" taken from ")) +
           entry.id;
}

// The entry's place in the file: a second line of the same item and count is an entry of its own.
QString countKey(qsizetype entry, CountDirection direction) {
    return (direction == CountDirection::Add ? QStringLiteral("count+\n") : QStringLiteral("count-\n")) +
           QString::number(entry);
}

}  // namespace

platform::Result<CountReport> applyCounts(const QString& path, CountDirection direction, const RunHooks& hooks) {
    if (path.isEmpty() || !QFileInfo::exists(path)) {
        return platform::Status::failure(platform::Code::NotFound, QStringLiteral("Update cancelled no file chosen"));
    }
    platform::Result<QList<ScanRecord>> records = readScanFile(path);
    if (!records) return records.status();
    int pairs = 0;
    const QList<CountEntry> entries = countEntries(*records, &pairs);

    FileRun writes(path, direction == CountDirection::Add ? FileKind::CountsAdded : FileKind::CountsTaken,
                   hooks.runAgain);
    if (writes.items() == nullptr) return writes.openFailure();
    CountReport report;
    // Run to its end before, and not to be run again.
    if (!writes.writes()) return platform::Result<CountReport>(std::move(report), writes.notes());
    int refresh = pairs;  // a "del" pair counts towards the refresh, not towards the count shown
    for (qsizetype place = 0; place < entries.size(); ++place) {
        const CountEntry& entry = entries.at(place);
        const QString what = countText(entry, direction);
        const QString key = countKey(place, direction);
        if (!entry.id.isEmpty() && !writes.writtenBefore(key)) {
            bool inserts = false;
            const WriteOutcome done = writes.write(
                [&](platform::Database& db) {
                    inserts = false;
                    return applyEntry(db, entry, direction, &inserts);
                },
                what, key, entry.id);
            if (done.result == WriteOutcome::Result::Failed) report.failures.append(done.failure);
            if (inserts && done.result == WriteOutcome::Result::Written) {
                ++report.newItems;
                ++init::numitems;
            }
        }
        ++report.handled;
        ++refresh;
        if (hooks.cancelRequested && hooks.cancelRequested()) {
            report.cancelled = true;
            break;
        }
        if (refresh >= 50) {
            refresh = 0;
            if (hooks.pumpEvents) hooks.pumpEvents();
            if (hooks.progress) {
                hooks.progress(QStringLiteral("Quantity Updating In Progress...\rNow importing ") + init::data1title +
                               u' ' + QString::number(report.handled));
            }
        }
    }
    writes.end(report.cancelled);
    return platform::Result<CountReport>(std::move(report), writes.notes());
}

}  // namespace ambrel::stock
