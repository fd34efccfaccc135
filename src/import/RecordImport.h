#pragma once

#include "import/CSVRecordSet.h"
#include "import/ColumnMap.h"
#include "import/ImportReport.h"

#include <QString>

#include <functional>

// The record import: each record of a comma-separated file becomes or updates one item, user or
// location record through the import wizard's column map. Records are written in batches, each one
// transaction; between batches the run commits, lets other events run (no write lock held
// meanwhile) and reads the map again. After every record it asks whether to stop (a stop commits
// what was handled, that record included), and every 50 records it tells its progress. It talks to
// nobody: what it did comes back as a report.
namespace ambrel::importstuff {

// What the run is asked to do; taken once, when it starts.
struct ImportRequest {
    QString table;  // "items", "users" or "locations"
    QString path;   // the file
    // 0: IDs as read; 2 to 10: filled with leading zeros (or cut) to that width.
    int idWidth = 0;
    bool skipFirstLine = false;
    // Items: each record's ID is looked up on the internet, and the lookup writes the item.
    bool lookupMode = false;
    int batchRecords = 500;
    CSVLimits limits;
};

// What the caller provides while the run goes on.
struct ImportHooks {
    // The column map and value options; read when the run starts and after every batch.
    std::function<ColumnMap()> columnMap;
    // The busy text, every 50 records and after the last.
    std::function<void(const QString& text)> progress;
    // Lets pending events run, after every batch.
    std::function<void()> pumpEvents;
    // Whether the operator stops the run; asked after every record, so it reads the keyboard as it
    // is (no key event runs inside a batch).
    std::function<bool()> cancelRequested;
    // Lookup mode: looks one code up (the lookup writes the item); false when the caller chose to
    // stop the run.
    std::function<bool(const QString& code)> lookup;
};

// The width of a choice of the ID-width menu ("Import As Is" 0, "To N Digits" N).
int idWidthOf(const QString& choice);

// Runs the import to its end or until the caller stops it. A table name other than the three
// imports nothing.
ImportReport dbimport2(const ImportRequest& request, const ImportHooks& hooks);

}  // namespace ambrel::importstuff
