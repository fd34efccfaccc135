/*
 * Passes each call straight on to the wrapped menu, which holds the rows and the selection, so the
 * menu has to outlive this adapter.
 */
#include "ui/settings/PopupMenuList.h"

#include "platform/widgets/PopupMenu.h"

namespace ambrel::ui {

void PopupMenuList::addRow(const QString& text) { menu_.addRow(text); }

int PopupMenuList::rowCount() const { return menu_.rowCount(); }

QString PopupMenuList::rowText(int row) const { return menu_.row(row); }

int PopupMenuList::listIndex() const { return menu_.listIndex(); }

void PopupMenuList::setListIndex(int row) { menu_.setListIndex(row); }

}  // namespace ambrel::ui
