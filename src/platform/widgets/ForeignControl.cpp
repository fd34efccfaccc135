/*
 * Carries text and settings to the widget as Qt properties looked up by name at run time.
 */
#include "platform/widgets/ForeignControl.h"

#include "platform/widgets/WidgetHelpers.h"

#include <QVariant>
#include <QWidget>

namespace ambrel::platform {

// A widget without the property gives an invalid QVariant, hence an empty text.
QString ForeignControl::text() const { return widget()->property("Text").toString(); }

void ForeignControl::setText(const QString& text) {
    changing([&] { widget()->setProperty("Text", text); });
}

bool ForeignControl::applySetting(std::string_view key, const SettingValue& value) {
    // setProperty needs a name that ends in a null, which a string_view does not promise;
    // QByteArray copies the key and adds one.
    const QByteArray name(key.data(), static_cast<qsizetype>(key.size()));
    QVariant converted = std::visit(
        [](const auto& given) -> QVariant {
            using T = std::decay_t<decltype(given)>;
            if constexpr (std::is_same_v<T, Rgb>) {
                return given.color();
            } else if constexpr (std::is_same_v<T, std::string_view>) {
                return toQString(given);
            } else {
                return given;
            }
        },
        value);
    widget()->setProperty(name.constData(), converted);
    return true;
}

}  // namespace ambrel::platform
