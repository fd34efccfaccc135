#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>

class QWidget;

// Every window and dialog of the program opens inside the available area of its screen (the
// screen without the desktop's panels): the place it is given (by its own code, its placement or
// the window manager) is kept where the whole frame fits and moved in, as little as needed, where
// it does not. A window larger than the area shows its top-left corner, title bar included.
namespace ambrel::platform {

// Watches every window of the application from now on; once is enough, more changes nothing.
void fitWindowsToScreen();

// Puts the window's frame corner at that place, or as near to it as its screen's available area
// allows: the same fitting for a window that is on the screen already, which no showing fits.
void placeInside(QWidget& window, QPoint frameCorner);

// The top-left corner of the frame moved into the area, as near to where it was as can be.
QPoint fittedFrameCorner(const QRect& frame, const QRect& area);

}  // namespace ambrel::platform
