#pragma once

#include "platform/widgets/Control.h"

#include <QImage>

class QPainter;

namespace ambrel::platform {

// A drawing surface: its backdrop picture, then the window's Paint handler, in control
// coordinates. Custom kinds derive from it and override paint() to draw themselves (call
// Canvas::paint to keep the backdrop and the Paint event). A canvas also contains other controls.
// A canvas takes no keyboard focus unless its row sets "AcceptFocus".
class Canvas : public Control {
public:
    explicit Canvas(QWidget* parent);

    void setBackdrop(const QImage& picture);
    const QImage& backdrop() const { return backdrop_; }

    // Called by the surface; g.window() is 0, 0, width, height.
    virtual void paint(QPainter& g);

private:
    QImage backdrop_;
};

}  // namespace ambrel::platform
