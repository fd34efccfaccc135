#pragma once

#include "platform/widgets/ControlSpec.h"

#include <QCoreApplication>
#include <QPointer>
#include <QString>

class QAction;
class QWidget;
class QColor;

// Small conversions that several control kinds share.
namespace ambrel::platform {

// The tables and the program join lines with CR; Qt's widgets break lines at LF.
QString displayLines(QString text);
// And back, for texts read from a multi-line widget.
QString tableLines(QString text);
QString toQString(std::string_view text);
Qt::Alignment horizontal(Align align);
void fillBackground(QWidget& widget, const QColor& colour);
// A menu item's text: "-" makes it a separator, drawn as a line alone (a separator that keeps a
// text draws it beside the line); any other text makes it an item again.
void setMenuItemText(QAction& item, const QString& text);

// Puts one Filter over every event of the application, the first time only; it goes with the
// application.
template <class Filter>
void filterTheApplicationOnce() {
    static QPointer<Filter> filter;
    if (!filter.isNull() || QCoreApplication::instance() == nullptr) return;
    filter = new Filter();
    filter->setParent(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(filter);
}

// Typed readers of a setting's value; nullptr when the value has another type.
inline const bool* asBool(const SettingValue& value) { return std::get_if<bool>(&value); }
inline const int* asInt(const SettingValue& value) { return std::get_if<int>(&value); }
inline const Rgb* asRgb(const SettingValue& value) { return std::get_if<Rgb>(&value); }
inline const std::string_view* asText(const SettingValue& value) { return std::get_if<std::string_view>(&value); }

}  // namespace ambrel::platform
