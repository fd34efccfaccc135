/*
 * Converts text, alignment and colours between the forms that the control tables use and those
 * that Qt's widgets expect.
 */
#include "platform/widgets/WidgetHelpers.h"

#include <QAction>
#include <QWidget>

namespace ambrel::platform {

QString displayLines(QString text) {
    // Pairs go first: replacing CR alone would turn "a\r\nb" into two line breaks instead of one.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

QString tableLines(QString text) {
    text.replace(u'\n', u'\r');
    return text;
}

// A string_view need not end in a null character, so the length goes along.
QString toQString(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

Qt::Alignment horizontal(Align align) {
    switch (align) {
        case Align::Center:
            return Qt::AlignHCenter;
        case Align::Right:
            return Qt::AlignRight;
        default:
            return Qt::AlignLeft;
    }
}

// Sets both roles because some widgets paint their background from Window and others from Base.
void fillBackground(QWidget& widget, const QColor& colour) {
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Window, colour);
    palette.setColor(QPalette::Base, colour);
    widget.setPalette(palette);
    widget.setAutoFillBackground(true);
}

void setMenuItemText(QAction& item, const QString& text) {
    const bool separator = text == u"-";
    item.setSeparator(separator);
    item.setText(separator ? QString() : text);
}

}  // namespace ambrel::platform
