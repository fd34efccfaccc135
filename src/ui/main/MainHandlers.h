#pragma once

#include "platform/widgets/Events.h"

#include <functional>
#include <string_view>

namespace ambrel::ui {

class main;

// The main window's control handlers, by the names under which the window installs them on its
// controls ("Itemfield_KeyDown", "Box2_MouseUp", "CalBlock1_DateMade"). Each subsystem that
// handles an event of the main window's controls registers its handler here at start-up; an event
// whose handler nobody registered does nothing and consumes nothing. A handler reads the raising
// member's index and the event's own arguments from args, and returns true to consume the event
// (KeyDown, MouseDown and the other events that take a result).
class MainHandlers {
public:
    using Handler = std::function<bool(main& window, platform::EventArgs& args)>;

    // A later registration of a name replaces the earlier one; an empty handler removes it.
    static void set(std::string_view name, Handler handler);
    static bool has(std::string_view name);
    static bool call(std::string_view name, main& window, platform::EventArgs& args);
    // Tests start from no handlers.
    static void clear();
};

}  // namespace ambrel::ui
