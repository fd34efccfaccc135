#pragma once

#include <QString>

class QPainter;

namespace ambrel::platform {
class PopupMenu;
}

namespace ambrel::ui {

class MainWindow;

// What the main window's navigation provides: the window's Open and Close events and the page,
// preference and caption commands. Every default does nothing.
class NavigationCommands {
public:
    virtual ~NavigationCommands() = default;

    // Centres the window, loads the preferences, sets the background picture, fills the key codes.
    virtual void Event_Open(MainWindow&) {}
    // Saves the record on screen and the preferences, closes the databases, backs up and quits.
    virtual void Event_Close(MainWindow&) {}

    virtual void dobuttons(MainWindow&, int /*command*/) {}
    virtual void dopreferences(MainWindow&, const QString& /*menuText*/) {}
    virtual void goback(MainWindow&) {}
    virtual void setdatanames(MainWindow&, const QString& /*personality*/) {}
    virtual void tilepic(MainWindow&, QPainter* /*g*/, const QString& /*pictureName*/) {}
    virtual void setpopup(MainWindow&, platform::PopupMenu& /*menu*/, const QString& /*rowText*/) {}
};

}  // namespace ambrel::ui
