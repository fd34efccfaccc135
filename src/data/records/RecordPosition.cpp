/*
 * Finds a record's paging position by reading its table from the start and counting rows until the
 * key matches, so an ID in the third row gives 2. The cost grows with the position.
 */
#include "data/records/RecordPosition.h"

#include "data/Connections.h"
#include "data/Gateway.h"
#include "platform/RecordSet.h"
#include "platform/Text.h"

namespace ambrel::datastore {

platform::Result<int> recordposition(RecordKind kind, const QString& id) {
    const RecordKindRow& row = recordKind(kind);
    databaseutils::OpenDatabase db(*row.database);
    if (!db) return db.status();
    platform::Result<int> found = -1;
    {
        // The paging statement itself, so that the order is the one paging follows.
        auto rows = databaseutils::datasqlselect(*db, QStringLiteral("select * from ") + row.table);
        // A refused query replaces the -1, so callers can tell it from an ID that was not found.
        if (!rows) found = rows.status();
        for (int position = 0; rows && !rows->eof(); rows->moveNext(), ++position) {
            const auto key = rows->field(row.key());
            if (key && platform::sameText(key->stringValue(), id)) {
                found = position;
                break;
            }
        }
    }
    // The rows went out of scope with the block above, before their connection closes.
    db.close();
    return found;
}

}  // namespace ambrel::datastore
