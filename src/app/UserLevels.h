#pragma once

namespace ambrel::ui {
class MainWindow;
}

namespace ambrel::init {

// Shows and hides the main window's preferences, import, reports and layout
// editing buttons and the picture removal buttons for the level in init::userlevel, and sets the
// setting "readonly" (true at the reports and read-only levels). Every call starts from all shown,
// so a later log-on replaces the whole effect of an earlier one.
void setuserlevel(ui::MainWindow& window);

}  // namespace ambrel::init
