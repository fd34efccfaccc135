#pragma once

namespace ambrel::ui {

// The handheld readers in the program: the reader window as the booking screen's import screen, the
// key table of the keyboard wedge when the main window opens, the Quenby I port connected when the
// settings name it, and the stock commands of the navigation routed to the batch processing.
void installHandheldReaders();

}  // namespace ambrel::ui
