// A booking held up by another desk's transaction waits a bounded time: the desk is refused within
// seconds in words an operator understands, with nothing of the booking written, or the booking is
// written once the other desk lets go. An import batch held up past the wait is not committed in
// part.
#include "data/booking/AnotherDesk.h"
#include "data/booking/BookingTest.h"

#include "core/Init.h"
#include "data/Connections.h"
#include "desk/BookingDesk.h"
#include "import/RecordImport.h"
#include "platform/Application.h"

#include <QFile>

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

// The batch's records after the one held up are not written, and those before are rolled back with
// it: the run stops saying that nothing of the batch was changed, and the same file run again once
// the other desk lets go writes it.
TEST_P(LockWaitTest, AnImportBatchHeldUpPastTheWaitChangesNothingAndStops) {
    if (backend() == Backend::Embedded) GTEST_SKIP() << "an embedded batch waits for the file at its begin";
    addItem(QStringLiteral("I2"));
    const QString path = platform::appPath(u"import.txt");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("I1,Chair\r\nI2,Table\r\nI3,Desk\r\n");
    file.close();
    importstuff::ColumnMap map;
    map.sources = {QStringLiteral("1"), QStringLiteral("2")};
    map.targets = {QStringLiteral("0"), QStringLiteral("1")};
    const importstuff::ImportRequest request{.table = QStringLiteral("items"), .path = path};
    const auto run = [&] { return importstuff::dbimport2(request, {.columnMap = [map] { return map; }}); };
    const auto names = [this] {
        return rows(init::itemsbase, QStringLiteral("select itemfield0, itemfield1 from items order by itemfield0"));
    };
    const QList<QStringList> before = names();

    importstuff::ImportReport held;
    {
        AnotherDesk other(backend(), serverDatabase(ambrel::testing::Role::Items), QStringLiteral("I2"),
                          std::chrono::seconds(20));
        ASSERT_EQ(other.waitUntilHeld(), QString());
        held = run();
    }
    ASSERT_TRUE(held.stopped.has_value());
    EXPECT_EQ(held.stopped->record, 1);
    EXPECT_TRUE(held.stopped->reason.startsWith(QStringLiteral(
        "records 1 to 2 could not be written: the database was busy; nothing of them has been changed\n")))
        << held.stopped->reason.toStdString();
    EXPECT_EQ(names(), before);

    const importstuff::ImportReport again = run();
    EXPECT_FALSE(again.stopped.has_value());
    EXPECT_EQ(again.inserted, 2);
    EXPECT_EQ(again.updated, 1);
}

INSTANTIATE_TEST_SUITE_P(Backends, LockWaitTest, ::testing::Values(Backend::Embedded, Backend::MySql, Backend::Odbc),
                         ambrel::testing::backendParamName);

}  // namespace
