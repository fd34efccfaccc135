#pragma once

#include <QImage>
#include <QString>

#include <functional>

namespace ambrel::ui {

// What the main window's navigation asks of subsystems that are built apart from it: the record
// store's operations on the record pages, the record list window's location picker and the
// application's built-in pictures. Each starts empty (the navigation then goes on as if the call
// had found nothing to do); the subsystem installs its own when it starts.
struct NavigationLinks {
    // The record at a position (from 0) of "items", "users" or "locations" on its
    // page; usesearch 1 pages through the last search.
    std::function<void(int position, const QString& table, int usesearch)> dbgoto;
    // The record of that ID on its page, at a position of 0 or more.
    std::function<void(const QString& id, const QString& table, int position)> dbitemgoto;
    // The record page shown becomes a new record with the next ID.
    std::function<void()> addnewrecord;
    // Blanks the item (4), user (6) or location page (5).
    std::function<void(int code)> clearscreen;
    // datastore::currentitemdbindex, currentuserdbindex or currentlocdbindex by table: the ID last
    // shown by ID; "" when none.
    std::function<QString(const QString& table)> currentdbindex;
    // Empties datastore::CurrentPicture, currentpicture2 or currentpicture3 by table; the record
    // drops its stored picture at its next save.
    std::function<void(const QString& table)> removepicture;
    // ListWindow as the location picker: datalist "ambrelloc", every location listed, shown.
    std::function<void()> picklocation;
    // brahnpaper: the built-in background picture; a null picture when it cannot be had.
    std::function<QImage()> brahnpaper;
};

NavigationLinks& navigationLinks();
// Back to the empty calls (tests).
void resetNavigationLinks();

}  // namespace ambrel::ui
