#pragma once

#include "platform/Result.h"

#include <QString>
#include <QStringList>

namespace ambrel::datastore {

// The items of the user's current loans, for booking all of them in (desk::dbbookallin; the
// item ID "++++" on the booking page), read once: each book-in removes the row it lists.
platform::Result<QStringList> heldItems(const QString& userId);

}  // namespace ambrel::datastore
