#pragma once

#include <QString>

namespace ambrel::platform {
class EditField;
class Window;
}  // namespace ambrel::platform

namespace ambrel::ui {

// What the record list window needs of the main window, which is built above this folder: where a
// pick goes, the fields a pick writes, the field captions that head the lists, and the location
// move that a location pick triggers. The application installs the main window's.
class ListWindowHost {
public:
    virtual ~ListWindowHost();

    // Where a pick goes: 1 the booking page's user or item box, 2 the box in impofield, else the
    // item on screen moves to the picked location.
    virtual int imposcre() const = 0;
    virtual platform::EditField* impofield() const = 0;
    // The multi-item entry's location: "mode" while multi-item entry waits for its location.
    virtual QString gloc() const = 0;
    virtual void setGloc(const QString& location) = 0;
    // The record on screen has changed (it is saved before the page changes).
    virtual void markUpdated() = 0;
    // The main window, for its controls by name (userid, itemid, Itemfield, Fieldlabel).
    virtual platform::Window* window() const = 0;
    // Moves the item in itemid to the location in userid.
    virtual void dbchangelocation() = 0;
};

// The host in force; nullptr until the application installs one (the window then lists and picks
// without writing anywhere).
ListWindowHost* listWindowHost();
void setListWindowHost(ListWindowHost* host);  // not owned

}  // namespace ambrel::ui
