#pragma once

#include "data/TestBackends.h"

#include <QSqlDatabase>
#include <QString>
#include <QVariantList>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

namespace ambrel::testing {

// A connection of another desk's own, by name, beside the program's (not yet opened): the
// embedded file or the test server's database.
QSqlDatabase anotherDesksConnection(Backend backend, const QString& database, const QString& name);

// A statement of another desk's, committed on a connection of its own in a thread of its own, which
// may wait meanwhile for what the program holds: empty once it is committed, else the back end's
// words.
std::future<QString> anotherDesksWrite(Backend backend, const QString& database, const QString& statement,
                                       const QVariantList& values = {});

// A table of a database on the test server that another desk's connection holds (lock tables ...
// write) in a thread of its own while the object lives, ending at once every statement of another
// connection that comes to wait for it (kill query): a read that the server refuses, as it refuses
// one that it gives up on or that its administrator ends.
class RefusingTable {
public:
    RefusingTable(const QString& database, const QString& table);
    ~RefusingTable();
    RefusingTable(const RefusingTable&) = delete;
    RefusingTable& operator=(const RefusingTable&) = delete;

    // Empty once the table is held, else why it is not.
    QString waitUntilHeld() { return held_.get(); }
    // The statements ended so far.
    int refused() const { return refused_; }

private:
    std::future<QString> held_;
    std::atomic<bool> stop_{false};
    std::atomic<int> refused_{0};
    std::thread thread_;
};

// Another desk's transaction that holds an item's row (on the embedded back end its database file),
// on a connection of its own in a thread of its own, for `hold` or until it ends.
class AnotherDesk {
public:
    AnotherDesk(Backend backend, const QString& database, const QString& itemId, std::chrono::milliseconds hold);
    // The same with the rows or tables that a statement of its own reads (server back ends).
    struct Holding {
        QString statement;
        QVariantList values;
    };
    AnotherDesk(Backend backend, const QString& database, const Holding& holding, std::chrono::milliseconds hold);
    ~AnotherDesk();
    AnotherDesk(const AnotherDesk&) = delete;
    AnotherDesk& operator=(const AnotherDesk&) = delete;

    // Empty once the row is held, else why it is not.
    QString waitUntilHeld() { return held_.get(); }

private:
    std::future<QString> held_;
    std::promise<void> letGo_;
    std::thread thread_;
};

}  // namespace ambrel::testing
