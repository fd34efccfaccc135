#pragma once

#include "platform/Result.h"

#include <QImage>
#include <QString>

class QWidget;

// Pictures of windows and controls as they look, so that their look can be checked (by eye, or by
// the pixels in tests on the offscreen platform).
namespace ambrel::platform {

class Control;

// The widget and its shown children, drawn at one device pixel per pixel.
QImage grabImage(QWidget& widget);
QImage grabImage(const Control& control);
// The same picture as a PNG file (a path relative to the application folder is taken there).
Status grabToPng(QWidget& widget, const QString& path);

}  // namespace ambrel::platform
