#include "data/booking/BookAllIn.h"

#include "core/Init.h"
#include "data/Connections.h"
#include "data/Gateway.h"

namespace ambrel::datastore {

platform::Result<QStringList> heldItems(const QString& userId) {
    const databaseutils::Connection db = databaseutils::dbopen(init::logbase);
    if (!db) return db.status();
    auto records =
        databaseutils::datasqlselect(*db, QStringLiteral("select itemid from curlist where userid = ?"), {userId});
    if (!records) {
        databaseutils::dbclose(db);
        return records.status();
    }
    QStringList items;
    for (; !records->eof(); records->moveNext()) {
        const auto item = records->field(u"itemid");
        items.append(item ? item->stringValue() : QString());
    }
    records->close();
    databaseutils::dbclose(db);
    return items;
}

}  // namespace ambrel::datastore
