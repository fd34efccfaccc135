/*
 * Pairs each of the three record titles as given with its title-case form, both made in one step
 * so that they cannot drift apart.
 */
#include "navigation/RecordWords.h"

#include "core/Init.h"
#include "platform/Text.h"

namespace ambrel::navigation {

RecordWords RecordWords::of(const QString& item, const QString& user, const QString& location) {
    return {.i = item,
            .u = user,
            .l = location,
            .I = platform::titleCase(item),
            .U = platform::titleCase(user),
            .L = platform::titleCase(location)};
}

// Reads the globals at each call; a copy taken earlier keeps its old titles.
RecordWords RecordWords::inForce() { return of(init::data1title, init::data2title, init::data3title); }

}  // namespace ambrel::navigation
