#pragma once

#include "handheld/ReaderPort.h"
#include "platform/Result.h"

namespace ambrel::handheld {
class KeyboardWedge;
}

// The program's handheld port: the main window's Serial1 as the engine's line, on the system clock,
// with the one transfer state (mirrored in the main window's dataav); and the keyboard wedge on the
// X display.
namespace ambrel::ui::handheldport {

ambrel::handheld::ReaderPort& port();

// The key table read from the display's keyboard layout.
void initkeycodes();
// The wedge that types into the application in front, or why there is none.
platform::Result<ambrel::handheld::KeyboardWedge*> keyboardWedge();

// The Quenby I reader connected on the port that the setting "quenby"
// names, with its failure told.
void downloadquenby();

}  // namespace ambrel::ui::handheldport
