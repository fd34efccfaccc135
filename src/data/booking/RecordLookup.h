#pragma once

#include "data/schema/RecordKinds.h"
#include "platform/Result.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace ambrel::datastore {

// A user's current loan of an item.
struct ItemLoan {
    QString userId;
    qint64 units = 0;
};

// One record looked up by its ID: the engine's checks open the record's database, read one row
// and close it again. The ID is bound as given (untrimmed), and matched by the database's own
// equality.
struct RecordLookup {
    enum class State {
        Found,
        Missing,      // no such row
        Refused,      // the back end refused the query: `status` carries its words
        Unavailable,  // the database could not be opened: `status` says why
    };
    State state = State::Missing;
    // The columns asked for, in order; "" for NULL.
    QStringList values;
    // Why there is no answer (Refused, Unavailable).
    platform::Status status = platform::Status::success();

    bool found() const { return state == State::Found; }
    // No answer to go on with: the database could not be opened or the query was refused.
    bool failed() const { return state == State::Refused || state == State::Unavailable; }
    QString value(int n) const { return n < values.size() ? values.at(n) : QString(); }

    // The record of the kind whose ID is `id`.
    static RecordLookup find(const RecordKindRow& kind, const QString& id, const QStringList& columns);
    static RecordLookup user(const QString& id, const QStringList& columns = {});
    static RecordLookup item(const QString& id, const QStringList& columns = {});
    static RecordLookup location(const QString& id, const QStringList& columns = {});
    // The current loan of the item to the user: its units.
    static RecordLookup loan(const QString& itemId, const QString& userId);

    // Every current loan of the item, by the users' IDs; why there is no answer.
    static platform::Result<QList<ItemLoan>> loans(const QString& itemId);

    // A lookup of the ID in the table that the back end refused, with its words; one that failed
    // because the connection went away says so (the next open connects again).
    static platform::Status refusal(const QString& id, const QString& table, const platform::Status& refused,
                                    bool connectionLost = false);
};

}  // namespace ambrel::datastore
