#pragma once

namespace ambrel::app {

// The program as its entry assembles it: the label engine and its window link, the control kinds,
// the application's services, and every subsystem of the main window (navigation, booking screen,
// settings window, record pages, reports page and layout designer). The entry and the tests of
// the assembled program call it alike, after the plug-in is loaded and before the main window is
// made.
void assembleProgram();

}  // namespace ambrel::app
