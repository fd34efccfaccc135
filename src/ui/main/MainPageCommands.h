#pragma once

#include <QStringView>

namespace ambrel::ui {

class MainWindow;

// The numbered page commands, each of which saves the record on
// screen, leaves the edit modes, and then shows its page under its title (the title also tells
// the booking page and the record list what they do); and the way back to the page before.
namespace pagecommands {

// What a page command says while the first set-up has not made the databases yet.
inline constexpr QStringView kNotSetUpYet =
    u"The databases are not set up yet. Finish the set-up in the settings window first.";

void dobuttons(MainWindow& window, int command);
void goback(MainWindow& window);

}  // namespace pagecommands

}  // namespace ambrel::ui
