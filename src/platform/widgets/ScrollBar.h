#pragma once

#include "platform/widgets/Control.h"

class QScrollBar;

namespace ambrel::platform {

// A scroll bar, horizontal when its row is wider than high. ValueChanged follows every change of
// the value. Settings: "Minimum", "Maximum", "Value", "LineStep", "PageStep" (int), "LiveScroll"
// (bool: values follow the thumb while it is dragged). It takes no keyboard focus unless its row
// sets "AcceptFocus".
class ScrollBar : public Control {
public:
    ScrollBar(QWidget* parent, bool horizontal);

    int value() const;
    void setValue(int value);
    int minimum() const;
    void setMinimum(int minimum);
    int maximum() const;
    void setMaximum(int maximum);

    bool applySetting(std::string_view key, const SettingValue& value) override;

private:
    QScrollBar* bar() const;
};

}  // namespace ambrel::platform
