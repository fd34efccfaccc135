#pragma once

#include "mainmod/PageTitles.h"

namespace ambrel::ui {
class MainWindow;
}

// The booking screen's lookups (namespace mainmod): who a user is and what an item is, shown on the
// booking page when an ID is entered. Neither moves the focus.
namespace ambrel::mainmod {

// The user whose ID stands in userid (mode 1: first copied there from the point
// of sale's customer field): the name label, the notes or the overdue warning, and (mode 0) the
// picture. False when no user has the ID, after "No such <user>", and when the users could not be
// read, after why; true otherwise, also when nothing was looked up (an empty ID in mode 0, another
// lookup running).
bool lookupuser(ui::MainWindow& w, int mode);

enum class ItemLookup {
    Found,     // also when nothing was looked up
    NotFound,  // after "No such <item>"
    Failed,    // the items could not be read, after why
};

// The item whose ID stands in itemid: its description, notes or overdue
// warning, status line, availability, due-back date, sale line and the quantity row.
ItemLookup lookupitem(ui::MainWindow& w, int mode);

// The name behind the ID entered in userid where no user lookup runs: the user's on the deposit
// pages, the location's on the location-move page, on the user's name line. An ID that no record has
// leaves the line empty; the page's action says so when it runs.
void showentryname(ui::MainWindow& w, PageTitle title);

}  // namespace ambrel::mainmod
