#pragma once

namespace ambrel::ui {
class MainWindow;
}

namespace ambrel::mainmod {

// The handheld reader window as the main window's import screen (picks and
// downloads go to the booking page), with the due-back row and the default due-back date for its
// batches (1) or without (any other value); returns when the window has closed. Nothing happens
// while no reader window is installed.
void mobileimport(ui::MainWindow& w, int withDueBack);

}  // namespace ambrel::mainmod
