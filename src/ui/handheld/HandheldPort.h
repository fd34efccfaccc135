#pragma once

#include "handheld/ReaderPort.h"
#include "platform/Result.h"

namespace ambrel::handheld {
class KeyboardWedge;
}

namespace ambrel::ui {
class MainWindow;
}

// The program's handheld port: the main window's Serial1 as the engine's line, on the system clock,
// with the one transfer state (mirrored in the main window's HandheldState); and the keyboard wedge
// on the X display.
namespace ambrel::ui::handheldport {

// What the handheld port keeps about the main window while it lives.
struct HandheldState {
    int dataav = 0;  // the handheld exchange in progress, 0 none
};
// The main window's handheld state; a new window starts with no exchange.
HandheldState& handheldState(const MainWindow& window);

ambrel::handheld::ReaderPort& port();

// The key table read from the display's keyboard layout.
void initkeycodes();
// The wedge that types into the application in front, or why there is none.
platform::Result<ambrel::handheld::KeyboardWedge*> keyboardWedge();

// The Quenby I reader connected on the port that the setting "quenby"
// names, with its failure told.
void downloadquenby();

// The main window's driver of the Quenby I exchanges (MainWindow::serialport). With a port named,
// it carries on the exchange that the transfer state asks for (time stamps, clock or clear), or,
// with the port idle, takes a download that the reader sends unasked; with an exchange running it
// does nothing. A failure on the way is told as "data exception" with its cause.
void serialport();

}  // namespace ambrel::ui::handheldport
