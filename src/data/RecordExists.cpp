// Whether a record ID is taken.
#include "data/RecordStore.h"

#include "data/Gateway.h"
#include "data/RecordStoreSupport.h"
#include "platform/RecordSet.h"
#include "platform/Responder.h"

namespace ambrel::datastore {

bool recordalreadyexists(QStringView table, const QString& id, ExistenceCheck mode) {
    const RecordKindRow* kind = recordKind(table);
    if (kind == nullptr) return false;
    detail::OpenDatabase db(*kind->database);
    if (!db) return false;
    const auto rows =
        databaseutils::datasqlselect(*db,
                                     QStringLiteral("select ") + kind->key() + QStringLiteral(" from ") + kind->table +
                                         QStringLiteral(" where ") + kind->key() + QStringLiteral(" = ?"),
                                     {detail::bound(id)});
    // A refused query counts as no row: the caller goes on as for a new ID.
    if (!rows || rows->eof()) return false;
    if (mode == ExistenceCheck::Report) {
        if (import == ImportState::None) {
            platform::responder().message(QStringLiteral("Duplicated number for ") + kind->word +
                                          QStringLiteral(". Could not update record.  Please check serial number "
                                                         "settings."));
        } else {
            // A bulk operation reports its duplicates once, at its end.
            import = ImportState::Duplicates;
        }
    }
    return true;
}

}  // namespace ambrel::datastore
