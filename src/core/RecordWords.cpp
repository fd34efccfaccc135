/*
 * Supplies the words for items, users and locations, as given and in title case, from the titles
 * held in init.
 */
#include "core/RecordWords.h"

#include "core/Init.h"
#include "platform/Text.h"

namespace ambrel::init {

RecordWords RecordWords::of(const QString& item, const QString& user, const QString& location) {
    return {.i = item,
            .u = user,
            .l = location,
            .I = platform::titleCase(item),
            .U = platform::titleCase(user),
            .L = platform::titleCase(location)};
}

// The order item, user, location matters: all three are QStrings, so a swap would still compile.
RecordWords RecordWords::inForce() { return of(data1title, data2title, data3title); }

QString itemWord() { return platform::titleCase(data1title); }
QString userWord() { return platform::titleCase(data2title); }
QString locationWord() { return platform::titleCase(data3title); }

}  // namespace ambrel::init
