#pragma once

#include <QDateTime>
#include <QStringView>

#include <optional>

namespace ambrel::datastore {

// The due moment of a due-back text, as typed or as an item stores it (itemfield9): a short date,
// optionally followed by "-" and a time of day "h:m:s" (missing parts count as 0); a date alone
// means the start of that day. Nothing for a text that is no date. The booking screen's lookups and
// the booking checks read due-back texts through this one reader.
std::optional<QDateTime> dueBackMoment(QStringView text);

}  // namespace ambrel::datastore
