#pragma once

#include "platform/widgets/Shape.h"

#include <QColor>

namespace ambrel::ui {

// A hover button face: a round rectangle whose fill turns grey while the mouse is over it and gets
// its colour back when the mouse leaves. The fill is saved at every entry, so that a colour the
// program sets between hovers survives the next one. Its caption and clicks are its window's.
class crect : public platform::Shape {
public:
    static inline const QColor kHoverFill{0x80, 0x80, 0x80};

    explicit crect(QWidget* parent) : Shape(parent, Form::RoundRectangle) {}

protected:
    void mouseEnter() override;
    void mouseExit() override;

    QColor col{0, 0, 0};  // the fill when the mouse last entered
};

}  // namespace ambrel::ui
