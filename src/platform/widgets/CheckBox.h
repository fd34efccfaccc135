#pragma once

#include "platform/widgets/Control.h"

class QCheckBox;

namespace ambrel::platform {

// A check box; Action follows every change of its value, the program's own included.
// Setting: "Value" (bool, ticked).
class CheckBox : public Control {
public:
    explicit CheckBox(QWidget* parent);

    QString text() const override { return caption_; }
    void setText(const QString& text) override;
    bool value() const;
    void setValue(bool ticked);

    bool applySetting(std::string_view key, const SettingValue& value) override;

private:
    QCheckBox* box() const;

    QString caption_;
};

}  // namespace ambrel::platform
