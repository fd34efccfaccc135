// A booking held up by another desk's transaction waits a bounded time: the desk is refused within
// seconds in words an operator understands, with nothing of the booking written, or the booking is
// written once the other desk lets go.
#include "data/booking/BookingTest.h"

#include "core/Init.h"
#include "data/Connections.h"
#include "desk/BookingDesk.h"
#include "support/TestServices.h"

#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <optional>

#include <chrono>
#include <future>
#include <thread>

namespace {

using namespace ambrel;
using ambrel::testing::Backend;

// Another desk's transaction that holds item A1 (on the embedded back end its database file), on a
// connection of its own in a thread of its own, for `hold` or until it ends.
class AnotherDesk {
public:
    AnotherDesk(Backend backend, const QString& database, std::chrono::milliseconds hold) {
        std::promise<QString> holding;
        held_ = holding.get_future();
        std::shared_future<void> letGo = letGo_.get_future().share();
        thread_ = std::thread([backend, database, hold, letGo, holding = std::move(holding)]() mutable {
            const QString name = QStringLiteral("another-desk");
            {
                QSqlDatabase db = QSqlDatabase::addDatabase(
                    backend == Backend::Embedded ? QStringLiteral("QSQLITE") : QStringLiteral("QMYSQL"), name);
                if (backend == Backend::Embedded) {
                    db.setDatabaseName(databaseutils::embeddedPath(database));
                } else {
                    const ambrel::testing::MysqlServer server = ambrel::testing::mysqlServer();
                    db.setHostName(server.host);
                    db.setPort(server.port);
                    db.setUserName(server.user);
                    db.setPassword(server.password);
                    db.setDatabaseName(database);
                }
                QSqlQuery query(db);
                const bool locked =
                    db.open() &&
                    (backend == Backend::Embedded
                         ? query.exec(QStringLiteral("begin immediate"))
                         : query.exec(QStringLiteral("start transaction")) &&
                               query.exec(QStringLiteral("select * from items where itemfield0 = 'A1' for update")));
                holding.set_value(locked ? QString() : db.lastError().text() + query.lastError().text());
                letGo.wait_for(hold);
                query.exec(QStringLiteral("commit"));
                query = QSqlQuery();
                db.close();
            }
            QSqlDatabase::removeDatabase(name);
        });
    }
    ~AnotherDesk() {
        letGo_.set_value();
        thread_.join();
    }
    AnotherDesk(const AnotherDesk&) = delete;
    AnotherDesk& operator=(const AnotherDesk&) = delete;

    // Empty once the row is held, else why it is not.
    QString waitUntilHeld() { return held_.get(); }

private:
    std::future<QString> held_;
    std::promise<void> letGo_;
    std::thread thread_;
};

class LockWaitTest : public ambrel::testing::BookingTest {};

TEST_P(LockWaitTest, ABookingHeldUpByAnotherDeskIsRefusedWithinSecondsOrWrittenOnceItLetsGo) {
    struct Row {
        const char* name;
        std::chrono::milliseconds hold;
        bool written;
    };
    const Row table[] = {
        {"held for longer than any desk waits", std::chrono::seconds(20), false},
        {"let go after a second", std::chrono::seconds(1), true},
    };
    addUser(QStringLiteral("U1"));
    addItem(QStringLiteral("A1"));
    // On ODBC the one data source holds every database.
    const QString items =
        backend() == Backend::Embedded ? init::itemsbase : serverDatabase(ambrel::testing::Role::Items);
    for (const Row& row : table) {
        SCOPED_TRACE(row.name);
        responder_.clear();
        AnotherDesk other(backend(), items, row.hold);
        ASSERT_EQ(other.waitUntilHeld(), QString());
        typeIds(QStringLiteral("U1"), QStringLiteral("A1"));
        QElapsedTimer waited;
        waited.start();
        EXPECT_EQ(desk::dbbookout(desk::kBookingPage), row.written);
        if (row.written) {
            EXPECT_EQ(logOf(QStringLiteral("A1")), QStringList{QStringLiteral("OUT 1 U1")});
            EXPECT_EQ(itemColumn(QStringLiteral("A1"), QStringLiteral("itemfield7")), QStringLiteral("OUT"));
            continue;
        }
        // The bound the operator meets, generous for a loaded machine: the back end waits 5 s.
        EXPECT_LT(waited.elapsed(), 10000);
        EXPECT_EQ(responder_.messages(), QStringList{QStringLiteral("Another desk is booking this item; try again")});
        EXPECT_EQ(page_.focus, std::optional<desk::Field>(desk::Field::itemid));
        EXPECT_TRUE(logOf(QStringLiteral("A1")).isEmpty());
        EXPECT_TRUE(loansOf(QStringLiteral("A1")).isEmpty());
        EXPECT_EQ(itemColumn(QStringLiteral("A1"), QStringLiteral("itemfield7")), QStringLiteral("IN"));
        EXPECT_EQ(rows(init::logbase, QStringLiteral("select count(*) from pendingitems where booking <> 'sequence'")),
                  QList<QStringList>{{QStringLiteral("0")}});
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, LockWaitTest, ::testing::Values(Backend::Embedded, Backend::MySql, Backend::Odbc),
                         ambrel::testing::backendParamName);

}  // namespace
