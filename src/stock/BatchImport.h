#pragma once

#include "platform/Result.h"

#include <QString>
#include <QStringList>

#include <functional>

// New items from the reader window's scans (mobilewindow.itemautoimport).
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

}  // namespace ambrel::stock
