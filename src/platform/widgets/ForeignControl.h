#pragma once

#include "platform/widgets/Control.h"

namespace ambrel::platform {

// A control whose widget another binary made (the barcode plug-in's Box): the two share no C++
// class but Qt's, so settings travel as Qt properties and events come from the widget's own
// mouse, key and focus events.
class ForeignControl : public Control {
public:
    explicit ForeignControl(QWidget* widget) : Control(widget) {}

    QString text() const override;  // the "Text" property
    void setText(const QString& text) override;
    // Any key: the widget's property of that name (Rgb as QColor, texts as QString).
    bool applySetting(std::string_view key, const SettingValue& value) override;
};

}  // namespace ambrel::platform
