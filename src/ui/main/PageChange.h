#pragma once

#include <QString>

#include <optional>
#include <utility>

namespace ambrel::ui {

class MainWindow;

// What every change of TabPanel1's page does before the code that changed it goes on: an
// unfinished caption rename is dropped, the layout canvas leaves its edit mode, the page history
// for going back moves on, the page entered starts afresh and the window takes that page's size.
namespace pagechange {

// The page history and the caption being renamed, kept while the main window lives.
struct PageState {
    int previouslayer = 0;  // the page before the one shown, for going back
    int thislayer = 0;
    QString thislabel;  // the title of the page shown
    QString previouslabel;
    int editfiid = -1;  // the Fieldlabel member being renamed in place, -1 none
    // The reports page's layout (its file and group) while other pages run layouts of their own
    // (registers, popular lists, prints for the record on screen) through the same engine state.
    std::optional<std::pair<QString, QString>> reportsLayout;
};
// The main window's page state; a new window starts with no history.
PageState& pageState(const MainWindow& window);

void TabPanel1_Change(MainWindow& window);
// The booking page's own start: its fields, the user's lines and picture emptied. Also for a page
// opened again while it is shown, when the page panel does not change.
void enterBookingPage(MainWindow& window);
// The home menu's own start: its title and size. Also for a window whose page panel shows the home
// menu already under another page's title (the till opened over it from the booking commands).
void enterHomePage(MainWindow& window);
// The layout in force (and its group) taken as the reports page's own: chosen there, or the default
// layout that the start chose. Entering the reports page makes it the layout in force again.
void keepReportsLayout(MainWindow& window);
void registerHandlers();

}  // namespace pagechange

}  // namespace ambrel::ui
