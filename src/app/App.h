#pragma once

#include "app/Scripting.h"

#include <QString>

class QMenuBar;

namespace ambrel::app {

// The application object on which all work begins: its Open event runs the whole start, its
// scripting event answers the scripting interface, its menu bar carries the menu handlers, and its
// event pump is the one way a long operation lets other events run.
class App {
public:
    // The one application object.
    static App& instance();

    // Installs the program's providers behind the calls that other subsystems make (the busy window
    // behind the database layer's busy message, the logo of the small windows, the item details, the
    // stock routines, …); then binds the menu handlers. Run once, before the event loop.
    void installServices();

    // Binds every menu item that the program handles to its handler, by the item's name, and the
    // Edit items to the text field that has the focus.
    void addMenuHandlers();

    // Raised once when the event loop starts: the settings dictionary, the start-up flags, the
    // splash window, the record titles, the serial ports, then the database start-up.
    void Event_Open();
    // Does nothing: which items are enabled follows the items' own settings.
    void Event_EnableMenuItems() {}
    ScriptReply Event_HandleAppleEvent(const QString& eventClass, const QString& eventId, const QString& parameter);

    void DoEvents(int milliseconds);
    QMenuBar& MenuBar();

    // What choosing the item of that name runs: the bound handler's answer, false when the item
    // has none (tests, and the menu's own actions).
    bool chooseMenuItem(QStringView item);
};

}  // namespace ambrel::app
