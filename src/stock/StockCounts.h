#pragma once

#include "platform/Result.h"
#include "stock/ScanFile.h"

#include <QList>
#include <QString>

// Stock count files (ui::ReaderBatch::updatecounts and removecounts): scanned item IDs, each
// perhaps with its count, added to or taken from the items' units in stock. An ID that is not on
// file becomes a NEW item.
namespace ambrel::stock {

enum class CountDirection { Add, Remove };

// One item record of a count file and the count it ends with.
struct CountEntry {
    QString id;
    qint64 count = 1;
    bool operator==(const CountEntry&) const = default;
};

// The item records of a count file in order, with the quantity and continuation lines below them
// folded into their counts and "del" pairs dropped. An entry with an empty ID is kept: it is
// counted as handled, and nothing is applied to it. `skippedPairs` counts the "del" pairs.
QList<CountEntry> countEntries(const QList<ScanRecord>& records, int* skippedPairs = nullptr);

struct CountReport {
    int handled = 0;   // item records handled, empty ones included
    int newItems = 0;  // IDs that became items
    bool cancelled = false;
    // Statements that failed, each with the ID and the back end's words; the run went on.
    QStringList failures;
};

// Applies the count file at `path` to the items, one item record at a time (each in its own
// transaction). Not found when there is no such file; a database that cannot be opened is the
// failure.
platform::Result<CountReport> applyCounts(const QString& path, CountDirection direction, const RunHooks& hooks);

}  // namespace ambrel::stock
