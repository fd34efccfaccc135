#pragma once

#include "platform/Result.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace ambrel::datastore {
class LookupBatch;
}

// New items from the reader window's scans (ui::ReaderBatch::itemautoimport).
namespace ambrel::stock {

// The code of a scan line, trimmed: the third field of a time-stamped line (three fields, a "/" in
// the first), else the whole line. Empty for a blank line.
QString importedCode(const QString& line);

struct ImportedItems {
    int added = 0;
    // Inserts that failed, each with its code and the back end's words; the run went on.
    QStringList failures;
};

// Each code of the lines that is not yet an item becomes a NEW item with one unit and a reorder
// level of 1, all with the run's date and time. `progress` hears each line handled (from 1) of
// the count of lines.
platform::Result<ImportedItems> importNewItems(const QStringList& lines,
                                               const std::function<void(qsizetype line, qsizetype count)>& progress);

// How the lookup road ended: the codes left without details, each followed by CR (those the service
// does not know, and those not looked up because the connection failed), in the order scanned.
struct LookedUpItems {
    QString leftOver;
    // The caller chose to stop when the connection failed; the codes not reached are left over.
    bool stopped = false;
};

// How the lookup road reads a line.
enum class CodeForm {
    Scanned,    // importedCode; a blank line is passed over
    WholeLine,  // the whole line, trimmed; a blank line is counted but not looked up
};

// The lookup road: each code of the lines looked up through `lookups`, which writes what the service
// finds into the item's row (made when missing). `told` hears each lookup's messages; `progress` as
// above. datastore::unfounditems holds the left-over codes afterwards.
LookedUpItems lookUpScannedItems(const QStringList& lines, datastore::LookupBatch& lookups,
                                 const std::function<void(qsizetype line, qsizetype count)>& progress,
                                 const std::function<void(const platform::Status&)>& told,
                                 CodeForm form = CodeForm::Scanned);

}  // namespace ambrel::stock
