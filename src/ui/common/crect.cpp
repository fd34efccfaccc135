#include "ui/common/crect.h"

#include <QWidget>

namespace ambrel::ui {

void crect::mouseEnter() {
    col = fillColor();
    setFillColor(kHoverFill);
    widget()->repaint();
}

void crect::mouseExit() {
    setFillColor(col);
    widget()->repaint();
}

}  // namespace ambrel::ui
