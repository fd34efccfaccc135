#pragma once

#include "data/schema/RecordKinds.h"
#include "platform/Result.h"

#include <QString>

namespace ambrel::datastore {

// The position (from 0) of the record of that ID in the order in which its whole table is paged
// (the order the back end returns "select * from" the table in); -1 when it is not there. A record
// opened from a list takes it, so that Previous and Next step on from that record.
platform::Result<int> recordposition(RecordKind kind, const QString& id);

}  // namespace ambrel::datastore
