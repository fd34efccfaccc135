/*
 * Shows its rows through the responder and turns a valid choice into an Action event, using a
 * hidden, zero-sized widget as its base.
 */
#include "platform/widgets/ContextualMenu.h"

#include "platform/Responder.h"

#include <QCursor>
#include <QWidget>

namespace ambrel::platform {

ContextualMenu::ContextualMenu(QWidget* parent) : Control(new QWidget(parent)) {
    widget()->setFixedSize(0, 0);
    widget()->hide();
}

QString ContextualMenu::popup() {
    const int chosen = responder().popupMenu(rows_, QCursor::pos());
    if (chosen < 0 || chosen >= rows_.size()) return {};
    // Copied first, since the handler may change the rows before the text is returned.
    QString text = rows_.at(chosen);
    EventArgs args{.text = text, .row = chosen};
    raisingEvents([&] { raise(Event::Action, args); });
    return text;
}

}  // namespace ambrel::platform
