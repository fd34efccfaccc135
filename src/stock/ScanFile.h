#pragma once

#include "platform/Database.h"
#include "platform/Result.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

// The scan files that the stock counts and the component checks read: text files of comma-separated
// records, one scan a record, written by the reader window or chosen by the operator.
namespace ambrel::stock {

// One record: its first field, its second and how many fields it has (an empty line has one).
struct ScanRecord {
    QString first;
    QString second;
    int fields = 1;
};

// Every record of the file, in order, read as if a CR followed its last byte unless its last two
// bytes are CR CR: a last line without its end is a line, and a file that ends in one line end has
// an empty line after it (a kit's last blank scan). The file itself is never written, so that a
// file run again as the operator left it is the same file. Not found when the name is empty or
// there is no such file.
platform::Result<QList<ScanRecord>> readScanFile(const QString& path);

// What a long run asks of its caller while it goes on.
struct RunHooks {
    // The busy text, refreshed every 50 records.
    std::function<void(const QString& text)> progress;
    // Lets pending events run, at each refresh.
    std::function<void()> pumpEvents;
    // Whether the operator stops the run (the Control key held), asked after every record or group.
    std::function<bool()> cancelRequested;
    // Whether a file that was run to its end before (FileRun.h) is run again; without it, it is not.
    platform::Decide runAgain;
};

// A field of a result file: quoted, with quotes doubled, when it holds a comma, a quote or a line
// end or begins with U+FEFF, so that a comma-separated reader finds it in its own column.
QString resultField(const QString& value);

// Units in stock as the items table keeps them: plain digits for a whole number.
QString unitsText(double units);

// The item's units in stock (read as a number), read inside the caller's write transaction with a
// locking read that holds the row until the transaction ends, so that a booking that another desk
// commits meanwhile is waited for and counted, not written over. Nothing when there is no such
// item; the back end's words when the read was refused.
platform::Result<std::optional<double>> heldUnits(platform::Database& db, const QString& id);

// Adds `delta` to the units in stock of the item (read as a number), within the caller's write
// transaction; nothing changes when there is no such item.
platform::Status addUnits(platform::Database& db, const QString& id, double delta);

}  // namespace ambrel::stock
