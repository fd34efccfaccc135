// What the servers may hold of the process's descriptors, from a limit and a count that the test
// gives: the rest of the program's descriptors and the reserve are kept, the servers that share the
// budget take equal shares, and where the descriptors cannot be counted at all (no /proc) the
// servers keep the plain share of the limit rather than serving nobody.
#include "net/DescriptorBudget.h"
#include "net/ServerSocket.h"
#include "net/TurnedAway.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace ambrel::net {
namespace {

TEST(DescriptorBudgetTest, TheServersShareWhatTheRestOfTheProgramAndTheReserveLeave) {
    struct Row {
        const char* name;
        qint64 limit;
        std::optional<qint64> inUse;
        int heldByServers;
        int servers;
        qint64 share;
    };
    const Row table[] = {
        {"a desktop's 1,024: 300 the program's, 100 the servers'", 1024, 400, 100, 2, (1024 - 256 - 16 - 300) / 2},
        {"no list of descriptors: the plain share", 1024, std::nullopt, 100, 2, (1024 - 256 - 16) / 2},
        {"none free to count them with", 1024, 1024, 100, 2, 0},
        {"a small limit keeps a quarter", 200, 20, 0, 1, 200 - 50 - 16 - 20},
        {"a large limit keeps 256", 65536, 96, 0, 1, 65536 - 256 - 16 - 96},
    };
    for (const Row& row : table) {
        SCOPED_TRACE(row.name);
        DescriptorBudget budget({.limit = [&] { return row.limit; }, .inUse = [&] { return row.inUse; }});
        for (int i = 0; i < row.servers; ++i) budget.join();
        budget.hold(row.heldByServers);
        EXPECT_EQ(budget.share(), row.share);
    }
}

TEST(DescriptorBudgetTest, TwoServersOfOneBudgetEachHoldTheirShareLessTheirTurnedAway) {
    const auto budget = std::make_shared<DescriptorBudget>(DescriptorBudget::Counts{
        .limit = [] { return qint64(1024); }, .inUse = [] { return std::optional<qint64>(); }});
    ServerSocket web(nullptr, budget);
    ServerSocket share(nullptr, budget);
    const int places = (1024 - DescriptorBudget::kKept - DescriptorBudget::kBetweenCounts) / 2 - TurnedAway::kKept;
    EXPECT_EQ(web.capacity(), places);
    EXPECT_EQ(share.capacity(), places);
    web.maximumSocketsConnected = 100;
    EXPECT_EQ(web.capacity(), 100);
}

}  // namespace
}  // namespace ambrel::net
