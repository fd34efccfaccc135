#pragma once

#include "import/ImportReport.h"
#include "platform/Result.h"

#include <QString>
#include <QStringList>

#include <functional>

// The exchange of item data with a handheld reader through its synchronisation folder: the export
// writes the control file, the form file (item captions, users, value lists) and the item file;
// the import reads the return file of scanned rows into the items. The files are the handheld's:
// the item file's lines are comma-separated records that the return file's reader reads back
// unchanged (a value with a comma, a quote or a line end goes in quotes).
namespace ambrel::importstuff {

inline constexpr char16_t kControlFile[] = u"AmbrelC.txt";
inline constexpr char16_t kFormFile[] = u"AmbrelFormMTP.txt";
inline constexpr char16_t kItemFile[] = u"AmbrelMTP.txt";
inline constexpr char16_t kReturnFile[] = u"AmbrelPTM.txt";

// The folder the setting names, or "Orvandel Hotsync" in the home folder when it names none.
QString syncFolder(const QString& setting);
// Makes the folder when it is missing; the failure names it.
platform::Status makeSyncFolder(const QString& folder);

struct SyncExport {
    QString folder;
    // The item captions of fields 0 to 6, then category and notes.
    QStringList captions;
    // The value-list folder ("DataList"): its "userlist" and "datalist1" to "datalist8".
    QString dataList;
    // The busy text while items are written.
    std::function<void(const QString& text)> progress;
};
// Writes the three export files (each replaced whole, never half written); the failure names the
// files that could not be written and why.
platform::Status exportForHandheld(const SyncExport& job);

struct SyncImport {
    QString folder;
    std::function<void(const QString& text)> progress;
    int batchRecords = 500;
};
// Reads the return file's rows into the items: a row of fewer than eight fields or an empty ID is
// skipped and counted. The return file is left as it is.
ImportReport importFromHandheld(const SyncImport& job);

// One line of the item file for an item's stored columns (0 to 36).
QByteArray itemLine(const QStringList& columns);
// A status word of a return file as the items keep it.
QString returnedStatus(const QString& word);

}  // namespace ambrel::importstuff
