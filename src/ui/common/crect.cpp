/*
 * Swaps the fill when the mouse enters and puts the saved one back when it leaves, repainting at
 * once each time.
 */
#include "ui/common/crect.h"

#include "platform/Application.h"

#include <QWidget>

namespace ambrel::ui {

void crect::mouseEnter() {
    platform::runHandler([this] {
        col = fillColor();
        setFillColor(kHoverFill);
        widget()->repaint();
    });
}

void crect::mouseExit() {
    platform::runHandler([this] {
        setFillColor(col);
        widget()->repaint();
    });
}

}  // namespace ambrel::ui
