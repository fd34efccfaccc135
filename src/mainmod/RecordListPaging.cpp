#include "mainmod/RecordListPaging.h"

#include "platform/RecordSet.h"

namespace ambrel::mainmod {

bool fillRecordPage(platform::RecordSet& records, int start, int limit, const std::function<void()>& row) {
    int counter = 0;
    // The statement carries no offset: the records before the page are stepped over here.
    while (start > 0 && !records.eof() && counter < start) {
        records.moveNext();
        ++counter;
    }
    while (!records.eof()) {
        row();
        records.moveNext();
        if (++counter == start + limit) break;
    }
    return records.eof();
}

}  // namespace ambrel::mainmod
