/*
 * Reads a user's loans into a list and closes the records and the database before returning, so
 * that the book-ins that follow do not change rows still being read.
 */
#include "data/booking/BookAllIn.h"

#include "core/Init.h"
#include "data/Connections.h"
#include "data/Gateway.h"

namespace ambrel::datastore {

platform::Result<QStringList> heldItems(const QString& userId) {
    databaseutils::OpenDatabase db(init::logbase);
    if (!db) return db.status();
    auto records =
        databaseutils::datasqlselect(*db, QStringLiteral("select itemid from curlist where userid = ?"), {userId});
    if (!records) return records.status();
    QStringList items;
    for (; !records->eof(); records->moveNext()) {
        const auto item = records->field(u"itemid");
        // A missing field adds an empty ID, keeping one entry per row.
        items.append(item ? item->stringValue() : QString());
    }
    records->close();
    db.close();
    return items;
}

}  // namespace ambrel::datastore
