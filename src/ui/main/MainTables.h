#pragma once

#include "platform/widgets/ControlSpec.h"

#include <optional>
#include <string_view>
#include <vector>

// The main window's controls as tables, one per page and two for the window level, in the order
// the window creates them (a later control lies above an earlier one). Positions are window
// coordinates, whatever the parent.
namespace ambrel::ui {

using Rows = std::vector<platform::ControlSpec>;

Rows mainFrameFirstRows();    // hover and the page panel
Rows bookingPageRows();       // page 1
Rows moneyBoxPageRows();      // page 8
Rows homePageRows();          // page 0
Rows reportsPageRows();       // page 2
Rows recordListPageRows();    // page 3
Rows reportWizardPageRows();  // page 12
Rows itemPageRows();          // page 4
Rows locationPageRows();      // page 7
Rows userPageRows();          // page 5
Rows importPageRows();        // page 6
Rows mainFrameRows();         // the find-type button and the window-level controls
Rows mainFrameLastRows();     // the back button, the last hidden holders and Box2 member 1

// Every group, in creation order.
std::vector<Rows> mainControlGroups();

// The row of the member that serves an array as its template (for Itemfield member 0, for Box4
// member 22): what a member created at run time takes, place, page, caption and look included.
// Nothing for a name that is no array of the window.
std::optional<platform::ControlSpec> arrayTemplate(std::string_view array);

}  // namespace ambrel::ui
