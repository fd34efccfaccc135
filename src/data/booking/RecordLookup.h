#pragma once

#include <QString>
#include <QStringList>

namespace ambrel::datastore {

// One record looked up by its ID: the engine's checks open the record's database, read one row
// and close it again. The ID is bound as given (untrimmed), and matched by the database's own
// equality.
struct RecordLookup {
    enum class State {
        Found,
        Missing,      // no such row, or a query that the back end refused
        Unavailable,  // the database could not be opened (the open has said why)
    };
    State state = State::Missing;
    // The columns asked for, in order; "" for NULL.
    QStringList values;

    bool found() const { return state == State::Found; }
    bool unavailable() const { return state == State::Unavailable; }
    QString value(int n) const { return n < values.size() ? values.at(n) : QString(); }

    // The row of `table` whose `key` equals `id`.
    static RecordLookup find(const QString& database, const QString& table, const QString& key, const QString& id,
                             const QStringList& columns);
    static RecordLookup user(const QString& id, const QStringList& columns = {});
    static RecordLookup item(const QString& id, const QStringList& columns = {});
    static RecordLookup location(const QString& id, const QStringList& columns = {});
};

}  // namespace ambrel::datastore
