#pragma once

#include <QImage>
#include <QPoint>
#include <QSize>

#include <functional>

// The product logo that the progress window shows. The application shell provides it from the
// program's resources; until then there is no picture and nothing is drawn.
namespace ambrel::ui {

QImage programLogo();
void setProgramLogoProvider(std::function<QImage()> provider);  // empty: no logo

// The magnifier of the search fields and picker buttons, provided the same way.
QImage magnifierPicture();
void setMagnifierProvider(std::function<QImage()> provider);

// A white backdrop of that size with the logo's top left corner at `at` (white alone without a
// logo), for the small windows that show the logo under their controls.
QImage logoBackdrop(QSize size, QPoint at);

}  // namespace ambrel::ui
