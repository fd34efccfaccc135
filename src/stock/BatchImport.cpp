/*
 * Turns scanned lines into items in one of two ways. importNewItems() inserts bare rows for
 * unknown codes straight into the items database, while lookUpScannedItems() passes each code to a
 * lookup batch and gathers the codes left over. Both take the code from a line with
 * importedCode(), except that the lookup can be told to use whole lines. A single failed insert or
 * lookup does not by itself end the run.
 */
#include "stock/BatchImport.h"

#include "core/Init.h"
#include "data/Connections.h"
#include "data/Gateway.h"
#include "data/records/RecordByKey.h"
#include "data/schema/ItemColumns.h"
#include "details/ItemLookup.h"
#include "platform/Dates.h"

namespace ambrel::stock {

QString importedCode(const QString& line) {
    const QString trimmed = line.trimmed();
    const QStringList fields = trimmed.split(u',');
    // "12/05/24,10:31,4711" gives "4711". "a,b,c" has no "/" in its first field and stays whole,
    // so a code may contain commas itself.
    return fields.size() == 3 && fields.at(0).contains(u'/') ? fields.at(2) : trimmed;
}

platform::Result<ImportedItems> importNewItems(const QStringList& lines,
                                               const std::function<void(qsizetype line, qsizetype count)>& progress) {
    // The clock is read once, so that date and time belong to the same moment and all rows of the
    // run carry the same pair.
    const QDateTime moment = platform::now();
    const QString date = platform::shortDate(moment.date());
    const QString time = platform::shortTime(moment.time());
    databaseutils::OpenDatabase items(init::itemsbase);
    if (!items) return items.status();
    ImportedItems imported;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines.at(i).trimmed().isEmpty()) continue;
        const QString code = importedCode(lines.at(i));
        if (progress) progress(i + 1, lines.size());
        // A check that fails counts as not stored: the insert is then tried and its own outcome is
        // reported. Since rows are added as the loop goes, a code scanned twice is found stored
        // the second time.
        const bool known =
            datastore::recordStored(*items, datastore::recordKind(datastore::RecordKind::Item), code).valueOr(false);
        if (known) continue;
        const platform::Status added = databaseutils::datasqlexecute(
            *items,
            QStringLiteral("insert into items (itemfield0, %1, itemfield13, itemfield14, itemfield15, "
                           "%2) values (?, 'NEW', ?, ?, '1', '1')")
                .arg(databaseutils::kItemStatus.name, databaseutils::kItemStock.name),
            {code, date, time});
        if (added) {
            ++imported.added;
        } else {
            imported.failures.append(platform::withCause(code, added.reason()));
        }
    }
    return imported;
}

LookedUpItems lookUpScannedItems(const QStringList& lines, datastore::LookupBatch& lookups,
                                 const std::function<void(qsizetype line, qsizetype count)>& progress,
                                 const std::function<void(const platform::Status&)>& told, CodeForm form) {
    // A reference to the shared string, not a copy: codes that a lookup adds there and those added
    // here end up in one list, in the order scanned. It is cleared first so that nothing stays
    // from an earlier run.
    QString& leftOver = datastore::unfounditems;
    leftOver.clear();
    bool stopped = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString code = form == CodeForm::Scanned ? importedCode(lines.at(i)) : lines.at(i).trimmed();
        if (code.isEmpty()) {
            // No code to ask the service for: a lookup of nothing could only make an item without an ID.
            if (form == CodeForm::WholeLine && progress) progress(i + 1, lines.size());
            continue;
        }
        // A code that was never looked up stays in the box with the unknown ones, or its scan
        // would be lost when the box is replaced by them.
        if (stopped || lookups.lookupsGivenUp()) {
            leftOver += code + u'\r';
            continue;
        }
        if (progress) progress(i + 1, lines.size());
        const platform::Status looked = lookups.lookup(code);
        if (told) told(looked);
        stopped = looked.code() == platform::Code::Declined;
        // The code whose lookup ended the run is kept too. If B is declined among A, B and C, this
        // line adds B and the branch above adds C, giving "B", CR, "C", CR.
        if (stopped || lookups.lookupsGivenUp()) leftOver += code + u'\r';
    }
    return {.leftOver = leftOver, .stopped = stopped};
}

}  // namespace ambrel::stock
