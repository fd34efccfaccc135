#pragma once

#include "platform/widgets/Control.h"

class QProgressBar;

namespace ambrel::platform {

// A progress bar from 0 to its maximum; a maximum of 0 shows it busy without an end.
// Settings: "Maximum", "Value" (int).
class ProgressBar : public Control {
public:
    explicit ProgressBar(QWidget* parent);

    int value() const;
    void setValue(int value);
    int maximum() const;
    void setMaximum(int maximum);

    bool applySetting(std::string_view key, const SettingValue& value) override;

private:
    QProgressBar* bar() const;
};

}  // namespace ambrel::platform
