#pragma once

#include <QString>

namespace ambrel::ui {
class main;
}

namespace ambrel::app {

// Writes the record titles in force (init::data1title ...) into the main window's buttons, hints
// and list headings and into the menu items, and names the booking commands after the booking
// mode (the setting "bookingmode"). Every text is rebuilt from the titles, so a re-run after a
// personality change leaves no word of the previous one.
void applyRecordTitles(ui::main& window);

// Whether a user title means people (the user page then lists what is "With" them, not "At").
bool personTitle(const QString& title);

}  // namespace ambrel::app
