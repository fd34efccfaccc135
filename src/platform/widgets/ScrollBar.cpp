/*
 * Wraps a Qt scroll bar as a control. Value and range calls pass straight to the Qt widget, which
 * holds all the state, and its valueChanged signal comes back out as the control's ValueChanged
 * event.
 */
#include "platform/widgets/ScrollBar.h"

#include "platform/widgets/WidgetHelpers.h"

#include <QScrollBar>

namespace ambrel::platform {

ScrollBar::ScrollBar(QWidget* parent, bool horizontal)
    : Control(new QScrollBar(horizontal ? Qt::Horizontal : Qt::Vertical, parent)) {
    bar()->setFocusPolicy(Qt::NoFocus);
    connect(bar(), &QScrollBar::valueChanged, this, [this] { raise(Event::ValueChanged); });
}

QScrollBar* ScrollBar::bar() const { return static_cast<QScrollBar*>(widget()); }

int ScrollBar::value() const { return bar()->value(); }
void ScrollBar::setValue(int value) {
    changing([&] { bar()->setValue(value); });
}
int ScrollBar::minimum() const { return bar()->minimum(); }
void ScrollBar::setMinimum(int minimum) {
    // Qt moves the value into the new range, so this can raise ValueChanged too: with the value at
    // 5, a minimum of 10 makes it 10.
    changing([&] { bar()->setMinimum(minimum); });
}
int ScrollBar::maximum() const { return bar()->maximum(); }
void ScrollBar::setMaximum(int maximum) {
    changing([&] { bar()->setMaximum(maximum); });
}

bool ScrollBar::applySetting(std::string_view key, const SettingValue& value) {
    // Settings take effect in the order given, and Qt clamps at each step: a "Value" of 150 set
    // before a "Maximum" of 200 stops at Qt's initial maximum, 99.
    if (const int* number = asInt(value)) {
        if (key == "Minimum") {
            bar()->setMinimum(*number);
        } else if (key == "Maximum") {
            bar()->setMaximum(*number);
        } else if (key == "Value") {
            bar()->setValue(*number);
        } else if (key == "LineStep") {
            bar()->setSingleStep(*number);
        } else if (key == "PageStep") {
            bar()->setPageStep(*number);
        } else {
            return false;
        }
        return true;
    }
    if (const bool* on = asBool(value)) {
        if (key == "LiveScroll") {
            bar()->setTracking(*on);
        } else {
            return false;
        }
        return true;
    }
    return false;
}

}  // namespace ambrel::platform
