#pragma once

namespace ambrel::ui {

class main;

// What every change of TabPanel1's page does before the code that changed it goes on: an
// unfinished caption rename is dropped, the layout canvas leaves its edit mode, the page history
// for going back moves on, the page entered starts afresh and the window takes that page's size.
namespace pagechange {

void TabPanel1_Change(main& window);
// The booking page's own start: its fields, the user's lines and picture emptied. Also for a page
// opened again while it is shown, when the page panel does not change.
void enterBookingPage(main& window);
void registerHandlers();

}  // namespace pagechange

}  // namespace ambrel::ui
