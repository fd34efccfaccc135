#include "ui/common/ControlFonts.h"

#include "platform/Text.h"

namespace ambrel::ui {

QFont controlFont(QStringView family, int points, FontStyle style) {
    // "System" is the desktop's own face; the others are found by name, fontconfig giving the
    // nearest installed face where one is missing.
    QFont font(platform::sameText(family, u"System") ? QStringLiteral("DejaVu Sans") : family.toString());
    font.setPixelSize(points > 0 ? points : 12);
    font.setBold(style.bold);
    font.setItalic(style.italic);
    font.setUnderline(style.underline);
    return font;
}

}  // namespace ambrel::ui
