#pragma once

#include "data/schema/RecordKinds.h"
#include "platform/Database.h"
#include "platform/Result.h"

#include <QString>

#include <optional>

// Where a run of generated IDs that the table holds ends. Generated IDs are the prefix, a counter
// of a fixed number of digits and the suffix, so that they sort by their counters; the database
// counts the IDs of that length between two of them through the key's index, and a range that
// holds fewer IDs than it has counters holds a free one. Halving such a range finds a free counter
// in as many counts as the run has binary digits, however many IDs the run holds. (An ID of the
// same length with other characters where the digits stand, "00012A", counts as one of the range
// and can hide a free counter beside it; what is found is free all the same.)
namespace ambrel::datastore {

struct GeneratedIdForm {
    QString prefix;
    QString counter;  // digits only, as many as the form has
    QString suffix;
};

// The first counter from `form.counter` on (past the last one, from the first) whose ID the table
// does not hold, filled to the counter's width; nothing when every counter of the width is taken
// or the counter is not a run of digits that the search can count with. A count that the back end
// refuses is its failure. The counts run on `db`, the connection that is to write the ID: what its
// own open transaction wrote counts as taken, and no count waits for that transaction to end.
platform::Result<std::optional<QString>> firstFreeCounter(platform::Database& db, const RecordKindRow& kind,
                                                          const GeneratedIdForm& form);

}  // namespace ambrel::datastore
