#pragma once

namespace ambrel::ui {
class MainWindow;
}

namespace ambrel::app {

// The start-up's captions: the record titles in force (init::data1title ...) written into the main
// window's buttons, hints and list headings and into the menu bar's items, the booking items named
// after the booking mode (the setting "bookingmode"). Every text is rebuilt from the titles, so a
// re-run after a personality change leaves no word of the previous one.
void applyRecordTitles(ui::MainWindow& window);

}  // namespace ambrel::app
