#pragma once

#include <functional>

namespace ambrel::platform {
class RecordSet;
}

namespace ambrel::mainmod {

// One page of a record set for the record list: steps over the first `start` records from where
// the set stands, then runs `row` on each record up to `limit` records. True when the set ended
// within the page (so there is no next page).
bool fillRecordPage(platform::RecordSet& records, int start, int limit, const std::function<void()>& row);

}  // namespace ambrel::mainmod
