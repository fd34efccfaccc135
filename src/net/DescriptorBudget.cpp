/*
 * Divides the open-file limit, less a reserve and what others use, evenly among the servers.
 */
#include "net/DescriptorBudget.h"

#include "net/OpenFiles.h"

#include <algorithm>

namespace ambrel::net {

namespace {

constexpr int kCountMilliseconds = 100;

}  // namespace

DescriptorBudget::DescriptorBudget() : DescriptorBudget(Counts{.limit = openFilesLimit, .inUse = openFilesInUse}) {}

DescriptorBudget::DescriptorBudget(Counts counts) : counts_(std::move(counts)) {}

qint64 DescriptorBudget::share() {
    const qint64 limit = counts_.limit();
    if (!counted_.isValid() || counted_.hasExpired(kCountMilliseconds)) {
        const std::optional<qint64> inUse = counts_.inUse();
        // Our own are part of the count: 120 in use with 20 held leaves 100. An unknown count is
        // taken as 0.
        others_ = inUse ? std::max<qint64>(0, *inUse - held_) : 0;
        counted_.start();
    }
    // A quarter at most, so a low limit is not eaten up by the reserve.
    const qint64 kept = std::min<qint64>(kKept, limit / 4);
    const qint64 spare = limit - kept - kBetweenCounts - others_;
    return std::max<qint64>(0, spare / std::max(1, servers_));
}

}  // namespace ambrel::net
