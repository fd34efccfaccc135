#include "data/booking/RecordLookup.h"

#include "core/Init.h"
#include "data/Connections.h"
#include "data/Gateway.h"

namespace ambrel::datastore {

RecordLookup RecordLookup::find(const QString& database, const QString& table, const QString& key, const QString& id,
                                const QStringList& columns) {
    databaseutils::OpenDatabase db(database);
    if (!db) return {.state = State::Unavailable, .status = db.status()};
    const QString selected = columns.isEmpty() ? key : columns.join(QStringLiteral(", "));
    auto records = databaseutils::datasqlselect(
        *db, QStringLiteral("select %1 from %2 where %3 = ?").arg(selected, table, key), {id});
    RecordLookup lookup;
    if (!records) {
        lookup.state = State::Refused;
        lookup.status = refusal(id, table, records.status());
    } else if (!records->eof()) {
        lookup.state = State::Found;
        for (const QString& column : columns) {
            const auto field = records->field(column);
            lookup.values.append(field ? field->stringValue() : QString());
        }
    }
    if (records) records->close();
    db.close();
    return lookup;
}

platform::Status RecordLookup::refusal(const QString& id, const QString& table, const platform::Status& refused) {
    return platform::Status::failure(
        platform::withCause(QStringLiteral("\"%1\" could not be looked up in %2.").arg(id, table), refused.reason()));
}

RecordLookup RecordLookup::user(const QString& id, const QStringList& columns) {
    return find(init::userbase, QStringLiteral("users"), QStringLiteral("userfield0"), id, columns);
}

RecordLookup RecordLookup::item(const QString& id, const QStringList& columns) {
    return find(init::itemsbase, QStringLiteral("items"), QStringLiteral("itemfield0"), id, columns);
}

RecordLookup RecordLookup::location(const QString& id, const QStringList& columns) {
    return find(init::locbase, QStringLiteral("locations"), QStringLiteral("locfield0"), id, columns);
}

}  // namespace ambrel::datastore
