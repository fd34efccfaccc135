/*
 * Holds the one shared set of navigation calls, created on first use.
 */
#include "ui/main/NavigationLinks.h"

namespace ambrel::ui {

NavigationLinks& navigationLinks() {
    static NavigationLinks links;
    return links;
}

void resetNavigationLinks() { navigationLinks() = NavigationLinks(); }

}  // namespace ambrel::ui
