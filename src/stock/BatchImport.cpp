#include "stock/BatchImport.h"

#include "core/Init.h"
#include "data/Connections.h"
#include "data/Gateway.h"
#include "data/ItemColumns.h"
#include "platform/Dates.h"

namespace ambrel::stock {

QString importedCode(const QString& line) {
    const QString trimmed = line.trimmed();
    const QStringList fields = trimmed.split(u',');
    return fields.size() == 3 && fields.at(0).contains(u'/') ? fields.at(2) : trimmed;
}

platform::Result<ImportedItems> importNewItems(const QStringList& lines,
                                               const std::function<void(qsizetype line, qsizetype count)>& progress) {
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
        const auto rows = databaseutils::datasqlselect(
            *items, QStringLiteral("select itemfield0 from items where itemfield0 = ?"), {code});
        const bool known = rows && !rows.value()->eof();
        if (rows) rows.value()->close();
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

}  // namespace ambrel::stock
