#pragma once

#include "data/Gateway.h"

#include <QString>
#include <QVariantList>

#include <optional>

// Part of a select's rows, where the back end skips the rows before it itself: a list that shows a
// million rows reads the few on screen, and a share window far down a table does not step
// through every row before it.
namespace ambrel::databaseutils {

// At most `count` rows of the statement's result from row `skip` on (counted from 0), the
// statement's own values bound first. Nothing where the back end has no form for it, or none that
// keeps the order of a statement that orders its rows. A statement that cannot be wrapped so (not
// a plain select) is refused like any other.
std::optional<Rows> windowselect(platform::Database& db, QString statement, const QVariantList& values, qint64 skip,
                                 qint64 count);
// The same for a statement without an order of its own, in the order of `order` (the terms of an
// "order by"), which the back end sorts by itself. Nothing where it has no form for it
// (SqlDialect::sortedWindow).
std::optional<Rows> sortedwindowselect(platform::Database& db, const QString& statement, const QVariantList& values,
                                       const QString& order, qint64 skip, qint64 count);

}  // namespace ambrel::databaseutils
