/*
 * Builds the select for a record kind and runs it with the value bound; recordStored() reduces the
 * rows to yes or no, keeping a refused query apart as a failure.
 */
#include "data/records/RecordByKey.h"

namespace ambrel::datastore {

QString keyStatement(const RecordKindRow& kind, const KeySelect& select) {
    const QString read = select.columns.isEmpty() ? QStringLiteral("*") : select.columns.join(QStringLiteral(", "));
    const QString match = select.match.isEmpty() ? kind.key() : select.match;
    // Table and column names cannot be bound, so they go into the text as given.
    return QStringLiteral("select %1 from %2 where %3 = ?").arg(read, kind.table, match);
}

databaseutils::Rows selectByKey(platform::Database& db, const RecordKindRow& kind, const QVariant& value,
                                const KeySelect& select) {
    return databaseutils::datasqlselect(db, keyStatement(kind, select), {value});
}

platform::Result<bool> recordStored(platform::Database& db, const RecordKindRow& kind, const QVariant& id) {
    auto rows = selectByKey(db, kind, id, {.columns = {kind.key()}});
    if (!rows) return rows.status();
    // Being at the end straight after the select means that no row matched.
    const bool stored = !rows->eof();
    rows->close();
    return stored;
}

}  // namespace ambrel::datastore
