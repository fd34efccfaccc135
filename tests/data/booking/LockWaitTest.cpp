// A booking held up by another desk's transaction waits a bounded time: the desk is refused within
// seconds in words an operator understands, with nothing of the booking written, or the booking is
// written once the other desk lets go.
#include "data/booking/AnotherDesk.h"
#include "data/booking/BookingTest.h"

#include "core/Init.h"
#include "data/Connections.h"
#include "desk/BookingDesk.h"

#include <chrono>
#include <optional>

namespace {

using namespace ambrel;
using ambrel::testing::AnotherDesk;
using ambrel::testing::Backend;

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
        AnotherDesk other(backend(), items, QStringLiteral("A1"), row.hold);
        ASSERT_EQ(other.waitUntilHeld(), QString());
        typeIds(QStringLiteral("U1"), QStringLiteral("A1"));
        EXPECT_EQ(desk::dbbookout(desk::kBookingPage), row.written);
        if (row.written) {
            EXPECT_EQ(logOf(QStringLiteral("A1")), QStringList{QStringLiteral("OUT 1 U1")});
            EXPECT_EQ(itemColumn(QStringLiteral("A1"), QStringLiteral("itemfield7")), QStringLiteral("OUT"));
            continue;
        }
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
