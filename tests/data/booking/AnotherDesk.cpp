/*
 * Opens connections beside the program's own and works on them in separate threads, so that a test
 * can have a row, a table or a whole database file held, or another write under way, while the
 * program runs. One helper picks the driver for the back end, and each thread registers, opens,
 * closes and unregisters its connection itself, because a Qt SQL connection belongs to the thread
 * that created it. Success comes back through a future as an empty text, failure as the driver's
 * words. The two holders report first and release later, when the destructor signals and joins or
 * the hold time has passed.
 */
#include "data/booking/AnotherDesk.h"

#include "data/Connections.h"
#include "support/TestServices.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <atomic>

namespace ambrel::testing {

QSqlDatabase anotherDesksConnection(Backend backend, const QString& database, const QString& name) {
    QSqlDatabase db = QSqlDatabase::addDatabase(
        backend == Backend::Embedded ? QStringLiteral("QSQLITE") : QStringLiteral("QMYSQL"), name);
    if (backend == Backend::Embedded) {
        db.setDatabaseName(databaseutils::embeddedPath(database));
    } else {
        const MysqlServer server = mysqlServer();
        db.setHostName(server.host);
        db.setPort(server.port);
        db.setUserName(server.user);
        db.setPassword(server.password);
        db.setDatabaseName(database);
    }
    return db;
}

std::future<QString> anotherDesksWrite(Backend backend, const QString& database, const QString& statement,
                                       const QVariantList& values) {
    return std::async(std::launch::async, [=] {
        // addDatabase replaces a connection already registered under the same name, so writes that
        // overlap need a number each: another-desks-write-1, then another-desks-write-2.
        static std::atomic<int> writes{0};
        const QString name = QStringLiteral("another-desks-write-%1").arg(++writes);
        QString refused;
        {
            QSqlDatabase db = anotherDesksConnection(backend, database, name);
            QSqlQuery query(db);
            if (!db.open()) {
                refused = db.lastError().text();
            } else if (!query.prepare(statement)) {
                refused = query.lastError().text();
            } else {
                for (const QVariant& value : values) query.addBindValue(value);
                if (!query.exec()) refused = query.lastError().text();
            }
            // Both handles have to be gone before removeDatabase: the query is emptied here and db
            // ends with the block.
            query = QSqlQuery();
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
        return refused;
    });
}

RefusingTable::RefusingTable(const QString& database, const QString& table) {
    std::promise<QString> holding;
    held_ = holding.get_future();
    // A promise can only be moved, so the lambda owns it and is mutable to be able to set it.
    thread_ = std::thread([this, database, table, holding = std::move(holding)]() mutable {
        const QString name = QStringLiteral("refusing-table");
        {
            QSqlDatabase db = anotherDesksConnection(Backend::MySql, database, name);
            QSqlQuery query(db);
            const bool held = db.open() && query.exec(QStringLiteral("lock tables %1 write").arg(table));
            // Reported before the loop, which runs until the destructor stops it; a failed lock is
            // reported too and then skips the loop.
            holding.set_value(held ? QString() : db.lastError().text() + query.lastError().text());
            QSqlQuery waiting(db);
            waiting.prepare(QStringLiteral(
                "select id from information_schema.processlist where db = ? and id <> connection_id() and state = "
                "'Waiting for table metadata lock'"));
            while (held && !stop_) {
                waiting.addBindValue(database);
                QStringList ids;
                if (waiting.exec()) {
                    while (waiting.next()) ids << waiting.value(0).toString();
                }
                // The ids were read to the end first, so the kills do not run in the middle of
                // reading that result.
                for (const QString& id : ids) {
                    // Counted before the kill: the ended statement's connection may read the count
                    // before this thread runs again.
                    ++refused_;
                    if (!QSqlQuery(db).exec(QStringLiteral("kill query ") + id)) --refused_;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            query.exec(QStringLiteral("unlock tables"));
            query = QSqlQuery();
            waiting = QSqlQuery();
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    });
}

RefusingTable::~RefusingTable() {
    stop_ = true;
    thread_.join();
}

AnotherDesk::AnotherDesk(Backend backend, const QString& database, const QString& itemId,
                         std::chrono::milliseconds hold)
    : AnotherDesk(backend, database,
                  Holding{.statement = QStringLiteral("select * from items where itemfield0 = ? for update"),
                          .values = {itemId}},
                  hold) {}

AnotherDesk::AnotherDesk(Backend backend, const QString& database, const Holding& holding,
                         std::chrono::milliseconds hold) {
    std::promise<QString> held;
    held_ = held.get_future();
    // Shared so that the thread's lambda can keep a copy while the promise stays with the object.
    std::shared_future<void> letGo = letGo_.get_future().share();
    thread_ = std::thread([backend, database, holding, hold, letGo, held = std::move(held)]() mutable {
        const QString name = QStringLiteral("another-desk");
        {
            QSqlDatabase db = anotherDesksConnection(backend, database, name);
            QSqlQuery query(db);
            bool locked = db.open();
            if (locked && backend == Backend::Embedded) {
                // Takes SQLite's write lock on the whole file at once; the holding statement is
                // not run on this back end.
                locked = query.exec(QStringLiteral("begin immediate"));
            } else if (locked) {
                locked = query.exec(QStringLiteral("start transaction")) && query.prepare(holding.statement);
                for (const QVariant& value : holding.values) query.addBindValue(value);
                locked = locked && query.exec();
            }
            held.set_value(locked ? QString() : db.lastError().text() + query.lastError().text());
            // Ends at whichever comes first, the hold time or the destructor's signal. A failed
            // lock waits here as well.
            letGo.wait_for(hold);
            query.exec(QStringLiteral("commit"));
            query = QSqlQuery();
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    });
}

AnotherDesk::~AnotherDesk() {
    letGo_.set_value();
    thread_.join();
}

}  // namespace ambrel::testing
