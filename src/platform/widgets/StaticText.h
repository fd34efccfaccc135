#pragma once

#include "platform/widgets/Control.h"

class QLabel;

namespace ambrel::platform {

// A label. Lines are joined by CR; a multi-line label wraps its text inside its box, a single-line
// one cuts it. Setting: "BackColor" (Rgb) fills the box.
class StaticText : public Control {
public:
    explicit StaticText(QWidget* parent);

    QString text() const override { return text_; }
    void setText(const QString& text) override;
    bool applySetting(std::string_view key, const SettingValue& value) override;
    void applyAlignment(Align align) override;
    void applyMultiline(bool multiline) override;

private:
    QLabel* label() const;

    QString text_;
};

}  // namespace ambrel::platform
