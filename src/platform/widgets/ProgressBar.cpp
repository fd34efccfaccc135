/*
 * Wraps a Qt progress bar without its percentage text, passing value and maximum straight through.
 */
#include "platform/widgets/ProgressBar.h"

#include "platform/widgets/WidgetHelpers.h"

#include <QProgressBar>

namespace ambrel::platform {

ProgressBar::ProgressBar(QWidget* parent) : Control(new QProgressBar(parent)) {
    bar()->setTextVisible(false);
    bar()->setRange(0, 100);
    // Qt starts a new bar at -1, below its minimum, so the value is set to 0 explicitly.
    bar()->setValue(0);
}

QProgressBar* ProgressBar::bar() const { return static_cast<QProgressBar*>(widget()); }

int ProgressBar::value() const { return bar()->value(); }
void ProgressBar::setValue(int value) { bar()->setValue(value); }
int ProgressBar::maximum() const { return bar()->maximum(); }
void ProgressBar::setMaximum(int maximum) { bar()->setMaximum(maximum); }

// Qt ignores a value outside the range, so with the initial maximum of 100, a "Value" of 250 takes
// effect only after "Maximum" is raised.
bool ProgressBar::applySetting(std::string_view key, const SettingValue& value) {
    const int* number = asInt(value);
    if (number == nullptr) return false;
    if (key == "Maximum") {
        setMaximum(*number);
    } else if (key == "Value") {
        setValue(*number);
    } else {
        return false;
    }
    return true;
}

}  // namespace ambrel::platform
