#pragma once

#include "platform/Database.h"

#include <QString>

#include <chrono>
#include <memory>

// Connections given back with dbclose stay open for a while, so that the next dbopen of the same
// database on the same back end, with the same connection settings, in the same thread, takes one
// instead of connecting again. What a caller receives always behaves as a new connection: no record
// set and no transaction of an earlier use is left on it, and once given back it is closed to that
// caller even though the connection behind it lives on.
namespace ambrel::databaseutils {

// How long a connection given back stays open unused. Long enough for the runs of operations that
// an operator starts in a few seconds (paging, a search and the record it opens, the several opens
// of one booking); short enough that no idle connection outlives a server's idle time-out or is
// still open when another program wants the database file to itself.
inline constexpr std::chrono::seconds kIdleConnectionLife{30};
// Connections kept per database: a nested open (a check inside an add) takes a second one.
inline constexpr int kIdleConnectionsPerDatabase = 2;

// Where a connection leads: `key` names the back end and the database, `settings` the connection
// settings in force, and `stamp` what the key names at this moment (the identity of an embedded file,
// which changes when the file is replaced under its name).
struct ConnectionTarget {
    QString key;
    QString settings;
    QString stamp;
};

// What the pool hands out: a connection of its own that works on a kept connection until it is
// given back, and as a closed connection afterwards.
class LentConnection final : public platform::Database {
public:
    LentConnection(std::shared_ptr<platform::Database> kept, ConnectionTarget target);

    bool isOpen() const override;
    void close() override;
    std::unique_ptr<platform::RecordSet> select(const QString& statement, const QVariantList& values = {}) override;
    bool execute(const QString& statement, const QVariantList& values = {}) override;
    QStringList tables() override;
    QStringList columns(const QString& table) override;
    bool transaction() override;
    bool writeTransaction() override;
    bool commit() override;
    bool rollback() override;
    int rowsAffected() const override;
    QString quoteIdentifier(const QString& name) const override;

    const ConnectionTarget& target() const { return target_; }
    // The kept connection, which the caller no longer reaches; nullptr once taken.
    std::shared_ptr<platform::Database> takeBack();
    // Whether the kept connection failed since it was lent: a failure may have left it unfit.
    bool failedWhileLent() const;
    // The drops of kept connections that had happened when it was lent.
    quint64 generation() const { return generation_; }

private:
    template <class F>
    auto forward(F&& operation);
    void mirrorError();

    std::shared_ptr<platform::Database> kept_;
    ConnectionTarget target_;
    int failuresAtLending_ = 0;
    quint64 generation_ = 0;
};

// A kept connection of the target, lent anew; nullptr when none is kept. Kept connections made under
// other settings, or to what the key named before, are closed first.
std::shared_ptr<platform::Database> lendKeptConnection(const ConnectionTarget& target);
// Lends a new connection to the target.
std::shared_ptr<platform::Database> lendNewConnection(std::shared_ptr<platform::Database> connection,
                                                      ConnectionTarget target);
// Keeps the connection of a lent one for the next open, or closes it when it failed while lent, when
// it cannot be cleaned, or when the connection settings (now `settings`) changed meanwhile.
void giveBack(LentConnection& lent, const QString& settings);
// Closes the kept connections of every thread (each thread closes its own at its next open or
// give-back): after a database was made, replaced or restored, and when the program quits.
void dropKeptConnections();
// Kept connections of this thread, and the connections this thread has made to be lent (tests and the
// benchmark).
int keptConnectionCount();
quint64 madeConnectionCount();
// How long a connection given back stays open, for tests that wait for one to go; a zero length
// restores kIdleConnectionLife.
void setIdleConnectionLifeForTests(std::chrono::milliseconds life);

}  // namespace ambrel::databaseutils
