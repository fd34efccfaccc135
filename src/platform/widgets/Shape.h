#pragma once

#include "platform/widgets/Canvas.h"

namespace ambrel::platform {

// The drawn shapes: rectangle, rounded rectangle, separator line, pop-up arrow and placard (a raised
// grey panel), one class with the form as its variant. Settings: "FillColor", "BorderColor", "TopLeftColor",
// "BottomRightColor" (Rgb), "BorderWidth", "OvalWidth", "OvalHeight" (int), and for the arrow
// "Facing" (int: 0 up, 1 down, 2 right, 3 left). Shapes contain controls like a canvas.
class Shape : public Canvas {
public:
    enum class Form { Rectangle, RoundRectangle, Separator, PopupArrow, Placard };

    Shape(QWidget* parent, Form form);

    Form form() const { return form_; }
    QColor fillColor() const { return fill_; }
    void setFillColor(const QColor& colour);
    QColor borderColor() const { return border_; }
    void setBorderColor(const QColor& colour);
    int borderWidth() const { return borderWidth_; }
    void setBorderWidth(int width);

    bool applySetting(std::string_view key, const SettingValue& value) override;
    void paint(QPainter& g) override;

private:
    void paintArrow(QPainter& g) const;

    Form form_;
    QColor fill_ = Qt::white;
    QColor border_ = Qt::black;
    QColor topLeft_;
    QColor bottomRight_;
    int borderWidth_ = 1;
    int ovalWidth_ = 8;
    int ovalHeight_ = 8;
    int facing_ = 1;
};

}  // namespace ambrel::platform
