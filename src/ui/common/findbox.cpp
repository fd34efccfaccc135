/*
 * Takes the text setting "dataset" for itself and passes other keys, and values that are not text,
 * on to the canvas.
 */
#include "ui/common/findbox.h"

#include "platform/widgets/WidgetHelpers.h"

namespace ambrel::ui {

bool findbox::applySetting(std::string_view key, const platform::SettingValue& value) {
    if (const auto* text = platform::asText(value); text != nullptr && key == "dataset") {
        dataset = platform::toQString(*text);
        return true;
    }
    return Canvas::applySetting(key, value);
}

}  // namespace ambrel::ui
