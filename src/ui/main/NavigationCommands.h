#pragma once

#include <QString>

class QPainter;

namespace ambrel::platform {
class PopupMenu;
}

namespace ambrel::ui {

class main;

// What the main window's navigation provides: the window's Open and Close events and the page,
// preference and caption commands. Every default does nothing.
class NavigationCommands {
public:
    virtual ~NavigationCommands() = default;

    // Centres the window, loads the preferences, sets the background picture, fills the key codes.
    virtual void Event_Open(main&) {}
    // Saves the record on screen and the preferences, closes the databases, backs up and quits.
    virtual void Event_Close(main&) {}

    virtual void dobuttons(main&, int /*command*/) {}
    virtual void dopreferences(main&, const QString& /*menuText*/) {}
    virtual void goback(main&) {}
    virtual void setdatanames(main&, const QString& /*personality*/) {}
    virtual void tilepic(main&, QPainter* /*g*/, const QString& /*pictureName*/) {}
    virtual void setpopup(main&, platform::PopupMenu& /*menu*/, const QString& /*rowText*/) {}
};

}  // namespace ambrel::ui
