/*
 * Reads one record, or an item's loans, by opening the database, selecting and closing it again
 * within the call. Single-row look-ups run through lookUp, which is handed the select to run;
 * user, item and location reach it through find with the row of their kind. A database that does
 * not open, a refused query and an absent row come back as separate states, so a caller can tell a
 * missing record from no answer.
 */
#include "data/booking/RecordLookup.h"

#include "core/Init.h"
#include "data/Connections.h"
#include "data/Gateway.h"
#include "data/records/RecordByKey.h"

#include <functional>

namespace ambrel::datastore {

namespace {

// The first row that `select` reads on the database: its columns, or why there is no answer.
RecordLookup lookUp(const QString& database, const QString& id, const QString& table, const QStringList& columns,
                    const std::function<databaseutils::Rows(platform::Database&)>& select) {
    databaseutils::OpenDatabase db(database);
    if (!db) return {.state = RecordLookup::State::Unavailable, .status = db.status()};
    auto records = select(*db);
    // The state starts as Missing, so a query that succeeds without a row needs no branch.
    RecordLookup lookup;
    if (!records) {
        lookup.state = RecordLookup::State::Refused;
        lookup.status = RecordLookup::refusal(id, table, records.status(), db->errorIsConnectionLost());
    } else if (!records->eof()) {
        lookup.state = RecordLookup::State::Found;
        for (const QString& column : columns) {
            const auto field = records->field(column);
            // An absent column still appends an empty text, which keeps `values` in step with
            // `columns`: value(1) stays the second column asked for.
            lookup.values.append(field ? field->stringValue() : QString());
        }
    }
    if (records) records->close();
    db.close();
    return lookup;
}

}  // namespace

RecordLookup RecordLookup::find(const RecordKindRow& kind, const QString& id, const QStringList& columns) {
    return lookUp(*kind.database, id, kind.table, columns, [&](platform::Database& db) {
        // With no columns asked for, the key is selected to have something to read, but lookUp
        // still gets the empty list, so a found record has no values.
        return selectByKey(db, kind, id, {.columns = columns.isEmpty() ? QStringList{kind.key()} : columns});
    });
}

RecordLookup RecordLookup::loan(const QString& itemId, const QString& userId) {
    const QStringList columns{QStringLiteral("units")};
    return lookUp(init::logbase, itemId, QStringLiteral("curlist"), columns, [&](platform::Database& db) {
        return databaseutils::datasqlselect(
            db, QStringLiteral("select units from curlist where itemid = ? and userid = ?"), {itemId, userId});
    });
}

platform::Result<QList<ItemLoan>> RecordLookup::loans(const QString& itemId) {
    databaseutils::OpenDatabase db(init::logbase);
    if (!db) return db.status();
    auto records = databaseutils::datasqlselect(
        *db, QStringLiteral("select userid, units from curlist where itemid = ? order by userid"), {itemId});
    if (!records) return refusal(itemId, QStringLiteral("curlist"), records.status(), db->errorIsConnectionLost());
    QList<ItemLoan> loans;
    for (; !records->eof(); records->moveNext()) {
        const auto units = records->field(u"units");
        // The user ID is read by position and the units by name, so the order of the selected
        // columns matters. An item without loans gives an empty list, not a failure.
        loans.append({.userId = records->value(1).toString(), .units = units ? units->integerValue() : 0});
    }
    records->close();
    db.close();
    return loans;
}

platform::Status RecordLookup::refusal(const QString& id, const QString& table, const platform::Status& refused,
                                       bool connectionLost) {
    const QString text = u'"' + id + QStringLiteral("\" could not be looked up in ") + table +
                         (connectionLost ? QStringLiteral(": the connection to the database was lost. The next "
                                                          "look-up connects again.")
                                         : QStringLiteral("."));
    // A lost connection changes only the code, to Unavailable; lookUp still sets the state to
    // Refused, so the state alone does not tell the two apart.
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
