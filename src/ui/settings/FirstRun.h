#pragma once

namespace ambrel::ui {

// The settings window's share of the first-run road: the start-up calls it when it finds no
// connection file, once it has shown the main window and set datastore::startingup. The window
// opens on its welcome page as the set-up wizard (no page column, no Cancel, OK only from the
// finish page on), and the road ends when its OK or "Use Default Settings" puts the main window
// on its home page. Returns at once; the wizard runs on the event loop.
void openFirstRunWizard();

}  // namespace ambrel::ui
