#pragma once

#include "platform/widgets/Control.h"
#include "platform/widgets/Window.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionComboBox>

#include <vector>

// Texts laid out in a window that cannot be read whole: a one-line caption wider than its box, a
// wrapped caption whose last line falls below its box, a list row wider than the list's text area.
namespace ambrel::ui::test {

// The queues that the print tests running beside a test make for a moment on the same print server
// ("AmbrelThermal<process>x<n>", "AmbrelPage…"): a list of print queues may show one while it is read.
inline bool isPassingTestQueue(const QString& row) {
    return row.startsWith(u"AmbrelThermal") || row.startsWith(u"AmbrelPage");
}

inline QStringList textsThatDoNotFit(const std::vector<platform::Control*>& controls) {
    QStringList cut;
    for (const platform::Control* control : controls) {
        const QString name = control->index() == platform::kNoIndex
                                 ? control->name()
                                 : QStringLiteral("%1(%2)").arg(control->name()).arg(control->index());
        if (auto* label = qobject_cast<QLabel*>(control->widget()); label != nullptr && !control->text().isEmpty()) {
            const QFontMetrics metrics(label->font());
            const QString text = label->text();
            if (label->wordWrap()) {
                const QRect needed = metrics.boundingRect(QRect(0, 0, control->width(), 10000), Qt::TextWordWrap, text);
                const int lines = needed.height() / metrics.lineSpacing();
                if ((lines - 1) * metrics.lineSpacing() + metrics.ascent() > control->height())
                    cut << name + QStringLiteral(": ") + text;
            } else {
                for (const QString& line : text.split(u'\n')) {
                    const int needed = metrics.horizontalAdvance(line);
                    if (needed > control->width())
                        cut << QStringLiteral("%1: %2 (%3 of %4)").arg(name, line).arg(needed).arg(control->width());
                }
            }
        } else if (auto* list = qobject_cast<QComboBox*>(control->widget()); list != nullptr) {
            QStyleOptionComboBox option;
            option.initFrom(list);
            option.rect = QRect(0, 0, control->width(), control->height());
            const int room =
                list->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, list).width();
            const QFontMetrics metrics(list->font());
            for (int row = 0; row < list->count(); ++row) {
                if (isPassingTestQueue(list->itemText(row))) continue;
                const int needed = metrics.horizontalAdvance(list->itemText(row));
                if (needed > room)
                    cut << QStringLiteral("%1: %2 (%3 of %4)").arg(name, list->itemText(row)).arg(needed).arg(room);
            }
        }
    }
    return cut;
}

// The controls that the window shows as it stands: on screen, within its content area.
inline std::vector<platform::Control*> shownControls(const platform::Window& window) {
    std::vector<platform::Control*> shown;
    const QRect area(QPoint(0, 0), window.contentSize());
    for (platform::Control* control : window.controls()) {
        QWidget* widget = control->widget();
        if (widget == nullptr || !widget->isVisibleTo(&window)) continue;
        if (area.intersects(QRect(widget->mapTo(window.content(), QPoint(0, 0)), widget->size())))
            shown.push_back(control);
    }
    return shown;
}

}  // namespace ambrel::ui::test
