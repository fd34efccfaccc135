#pragma once

#include "platform/widgets/Events.h"

#include <functional>
#include <string_view>

namespace ambrel::ui {

class MainWindow;

// The main window's control handlers, by the names under which the window installs them on its
// controls ("Itemfield_KeyDown", "Box2_MouseUp", "CalBlock1_DateMade"). Each subsystem that
// handles an event of the main window's controls registers its handler here at start-up; an event
// whose handler nobody registered does nothing and consumes nothing. A handler reads the raising
// member's index and the event's own arguments from args, and returns true to consume the event
// (KeyDown, MouseDown and the other events that take a result).
//
// The names are those that the control tables bind (MainTables.h) and those of the window's
// components (kComponentHandlers). Registering or calling any other name is a programming error
// that throws std::invalid_argument, so that a misspelt handler never goes silently unused.
class MainHandlers {
public:
    using Handler = std::function<bool(MainWindow& window, platform::EventArgs& args)>;

    // The handlers that the window's components raise; no control row names them.
    static constexpr std::string_view kTimer1Action = "Timer1_Action";
    static constexpr std::string_view kServersockDataAvailable = "serversock_DataAvailable";
    static constexpr std::string_view kServersockConnected = "serversock_Connected";

    // A later registration of a name replaces the earlier one; an empty handler removes it.
    static void set(std::string_view name, Handler handler);
    static bool has(std::string_view name);
    static bool call(std::string_view name, MainWindow& window, platform::EventArgs& args);
    // Whether a control of the tables or a component raises the handler of this name.
    static bool known(std::string_view name);
    // Tests start from no handlers.
    static void clear();
};

}  // namespace ambrel::ui
