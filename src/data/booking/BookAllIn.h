#pragma once

#include <QString>

namespace ambrel::datastore {

// Books in every item that the user holds (datastore.dbbookallin; the item ID "++++" on the
// booking page): each item of the user's current loans goes through the book-in checks on its own,
// with their questions and messages, and a refusal does not stop the next item. The result is that
// of the last book-in (false when none was made).
bool dbbookallin(const QString& userId);

}  // namespace ambrel::datastore
