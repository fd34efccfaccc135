#pragma once

#include <QString>

// Typed text in a LIKE test matches itself on every back end: its wildcards are escaped, and the
// test names the escape character, since no back end agrees on a default one.
namespace ambrel::databaseutils {

// "column like ? escape '!'", for a pattern of the two below.
QString likeTest(const QString& column);
// The text found anywhere inside a column's text.
QString containingPattern(const QString& text);
// The text found at the start of a column's text.
QString startingPattern(const QString& text);
// The texts that are `before`, then `characters` characters of any kind, then `after`.
QString shapePattern(const QString& before, qsizetype characters, const QString& after);

}  // namespace ambrel::databaseutils
