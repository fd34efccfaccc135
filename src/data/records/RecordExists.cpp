// Whether a record ID is taken.
#include "data/records/RecordStore.h"

#include "data/records/RecordByKey.h"
#include "data/records/RecordStoreSupport.h"
#include "platform/RecordSet.h"

namespace ambrel::datastore {

databaseutils::Presence recordalreadyexists(QStringView table, const QString& id, ExistenceCheck mode) {
    const RecordKindRow* kind = recordKind(table);
    if (kind == nullptr) return {};
    detail::OpenDatabase db(*kind->database);
    if (!db) return {.notes = platform::Status::success().note(db.status())};
    const platform::Result<bool> stored = recordStored(*db, *kind, detail::bound(id));
    // A refused query counts as no row, with its cause: the caller goes on as for a new ID.
    if (!stored) return {.notes = platform::Status::success().note(stored.status())};
    if (!*stored) return {};
    databaseutils::Presence found{.exists = true};
    if (mode == ExistenceCheck::Report) {
        if (import == ImportState::None) {
            found.notes.note(QStringLiteral("Duplicated number for ") + kind->word +
                             QStringLiteral(". Could not update record.  Please check serial number settings."));
        } else {
            // A bulk operation reports its duplicates once, at its end.
            import = ImportState::Duplicates;
        }
    }
    return found;
}

}  // namespace ambrel::datastore
