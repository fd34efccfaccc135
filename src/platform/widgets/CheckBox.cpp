/*
 * Maps a QCheckBox to the control interface, raising Action from the toggled signal. Setting the
 * value it already has therefore raises nothing.
 */
#include "platform/widgets/CheckBox.h"

#include "platform/widgets/WidgetHelpers.h"

#include <QCheckBox>

namespace ambrel::platform {

CheckBox::CheckBox(QWidget* parent) : Control(new QCheckBox(parent)) {
    connect(box(), &QCheckBox::toggled, this, [this] { raise(Event::Action); });
}

QCheckBox* CheckBox::box() const { return static_cast<QCheckBox*>(widget()); }

void CheckBox::setText(const QString& text) {
    caption_ = text;
    // Doubled so that Qt draws the character instead of marking a mnemonic: "A & B" is passed as
    // "A && B", while text() still returns "A & B".
    box()->setText(QString(text).replace(u'&', QStringLiteral("&&")));
}

bool CheckBox::value() const { return box()->isChecked(); }

void CheckBox::setValue(bool ticked) {
    changing([&] { box()->setChecked(ticked); });
}

bool CheckBox::applySetting(std::string_view key, const SettingValue& value) {
    if (const bool* on = asBool(value); on != nullptr && key == "Value") {
        box()->setChecked(*on);
        return true;
    }
    return false;
}

}  // namespace ambrel::platform
