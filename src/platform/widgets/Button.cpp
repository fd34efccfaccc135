/*
 * Puts a QPushButton behind the common control interface: its clicked signal becomes the Action
 * event, and settings given by key reach the button or the window it stands in.
 */
#include "platform/widgets/Button.h"

#include "platform/widgets/WidgetHelpers.h"
#include "platform/widgets/Window.h"

#include <QPushButton>

namespace ambrel::platform {

Button::Button(QWidget* parent, Style style) : Control(new QPushButton(parent)), style_(style) {
    button()->setAutoDefault(false);
    connect(button(), &QPushButton::clicked, this, [this] { raise(Event::Action); });
}

QPushButton* Button::button() const { return static_cast<QPushButton*>(widget()); }

void Button::setText(const QString& text) {
    caption_ = text;
    // A single "&" marks the next letter as the button's mnemonic and is not drawn; "&&" is an "&".
    button()->setText(text);
}

void Button::push() {
    // A click from code takes the same path as the operator's, through clicked to Action.
    changing([&] { button()->click(); });
}

bool Button::value() const { return button()->isChecked(); }

// Qt sends toggled but not clicked here, so no Action follows. A button that is not checkable
// ignores the call.
void Button::setValue(bool pressed) { button()->setChecked(pressed); }

bool Button::applySetting(std::string_view key, const SettingValue& value) {
    if (const bool* on = asBool(value)) {
        if (key == "Default" && window() != nullptr) {
            if (*on) window()->setDefaultButton(button());
            return true;
        }
        if (key == "Cancel" && window() != nullptr) {
            if (*on) window()->setCancelButton(button());
            return true;
        }
        if (key == "Value" && style_ == Style::Bevel) {
            setValue(*on);
            return true;
        }
    }
    if (const int* number = asInt(value); number != nullptr && style_ == Style::Bevel) {
        if (key == "ButtonType") {
            // Types 1 and 2 both make the button checkable and 0 does not. This must come before
            // "Value", which has no effect until then.
            button()->setCheckable(*number != 0);
            return true;
        }
        if (key == "Bevel") return true;
    }
    return false;
}

}  // namespace ambrel::platform
