#pragma once

#include "platform/widgets/Control.h"

class QPushButton;

namespace ambrel::platform {

// Push and bevel buttons; Action follows each click, push() clicks from code.
// Settings: "Default", "Cancel" (bool: Return or Escape in the window presses it);
// bevel buttons also "ButtonType" (0 push, 1 toggles, 2 sticky), "Value" (bool, pressed) and
// "Bevel" (int, the depth of the classic look's bevel; accepted and not drawn).
class Button : public Control {
public:
    enum class Style { Push, Bevel };

    Button(QWidget* parent, Style style);

    QString text() const override { return caption_; }
    void setText(const QString& text) override;
    void push();
    bool value() const;  // toggle and sticky bevel buttons: pressed
    void setValue(bool pressed);

    bool applySetting(std::string_view key, const SettingValue& value) override;

private:
    QPushButton* button() const;

    QString caption_;
    Style style_;
};

}  // namespace ambrel::platform
