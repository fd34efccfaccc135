/*
 * Shows text in a Qt label, keeping the caller's string beside the converted one that the label
 * displays.
 */
#include "platform/widgets/StaticText.h"

#include "platform/widgets/WidgetHelpers.h"

#include <QLabel>

namespace ambrel::platform {

StaticText::StaticText(QWidget* parent) : Control(new QLabel(parent)) {
    // Otherwise Qt guesses the format, and text that looks like markup would be rendered as such.
    label()->setTextFormat(Qt::PlainText);
    label()->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

QLabel* StaticText::label() const { return static_cast<QLabel*>(widget()); }

void StaticText::setText(const QString& text) {
    // Kept as given, so that text() returns the caller's own line breaks, not the label's.
    text_ = text;
    label()->setText(displayLines(text));
}

bool StaticText::applySetting(std::string_view key, const SettingValue& value) {
    if (key == "BackColor") {
        if (const Rgb* colour = std::get_if<Rgb>(&value)) {
            fillBackground(*label(), colour->color());
            return true;
        }
    }
    return false;
}

void StaticText::applyAlignment(Align align) { label()->setAlignment(horizontal(align) | Qt::AlignTop); }

void StaticText::applyMultiline(bool multiline) { label()->setWordWrap(multiline); }

}  // namespace ambrel::platform
