#pragma once

#include <QImage>

#include <functional>

// The product logo that the progress window shows. The application shell provides it from the
// program's resources; until then there is no picture and nothing is drawn.
namespace ambrel::ui {

QImage programLogo();
void setProgramLogoProvider(std::function<QImage()> provider);  // empty: no logo

}  // namespace ambrel::ui
