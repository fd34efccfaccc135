#include "data/booking/RecordLookup.h"

#include "data/Connections.h"
#include "data/RecordByKey.h"

namespace ambrel::datastore {

RecordLookup RecordLookup::find(const RecordKindRow& kind, const QString& id, const QStringList& columns) {
    databaseutils::OpenDatabase db(*kind.database);
    if (!db) return {.state = State::Unavailable, .status = db.status()};
    auto records = selectByKey(*db, kind, id, {.columns = columns.isEmpty() ? QStringList{kind.key()} : columns});
    RecordLookup lookup;
    if (!records) {
        lookup.state = State::Refused;
        lookup.status = refusal(id, kind.table, records.status(), db->errorIsConnectionLost());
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

platform::Status RecordLookup::refusal(const QString& id, const QString& table, const platform::Status& refused,
                                       bool connectionLost) {
    const QString text = u'"' + id + QStringLiteral("\" could not be looked up in ") + table +
                         (connectionLost ? QStringLiteral(": the connection to the database was lost. The next "
                                                          "look-up connects again.")
                                         : QStringLiteral("."));
    return platform::Status::failure(connectionLost ? platform::Code::Unavailable : platform::Code::Failed,
                                     platform::withCause(text, refused.reason()));
}

RecordLookup RecordLookup::user(const QString& id, const QStringList& columns) {
    return find(recordKind(RecordKind::User), id, columns);
}

RecordLookup RecordLookup::item(const QString& id, const QStringList& columns) {
    return find(recordKind(RecordKind::Item), id, columns);
}

RecordLookup RecordLookup::location(const QString& id, const QStringList& columns) {
    return find(recordKind(RecordKind::Location), id, columns);
}

}  // namespace ambrel::datastore
