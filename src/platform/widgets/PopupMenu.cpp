/*
 * Wraps a combo box as a menu of rows, each with a text and a tag. Every index change that the
 * combo box signals raises Change, whoever caused it, while inserting rows is kept silent and
 * leaves the same row chosen. Replacing the text clears the rows and inserts the new ones through
 * that same path, so none is chosen afterwards.
 */
#include "platform/widgets/PopupMenu.h"

#include "platform/widgets/WidgetHelpers.h"

#include <QComboBox>
#include <QSignalBlocker>

namespace ambrel::platform {

PopupMenu::PopupMenu(QWidget* parent) : Control(new QComboBox(parent)) {
    combo()->setMaxVisibleItems(30);
    connect(combo(), &QComboBox::currentIndexChanged, this, [this] { raise(Event::Change); });
}

QComboBox* PopupMenu::combo() const { return static_cast<QComboBox*>(widget()); }

QString PopupMenu::text() const {
    // An editable menu's text is what the operator typed, a row or not.
    if (combo()->isEditable()) return combo()->currentText();
    return combo()->currentIndex() >= 0 ? combo()->currentText() : QString();
}

void PopupMenu::setText(const QString& rows) {
    deleteAllRows();
    for (const QString& row : displayLines(rows).split(u'\n')) addRow(row);
}

int PopupMenu::rowCount() const { return combo()->count(); }

QString PopupMenu::row(int index) const { return combo()->itemText(index); }

void PopupMenu::addRow(const QString& text) { insertRow(combo()->count(), text); }

void PopupMenu::insertRow(int index, const QString& text) {
    // Qt chooses the first row of an empty menu by itself; the menu keeps what it had chosen.
    const QSignalBlocker quiet(combo());
    const int chosen = combo()->currentIndex();
    combo()->insertItem(index, text);
    // A row inserted at or above the chosen one pushes it down: with row 2 chosen, inserting at 1
    // makes it 3, and inserting at 3 leaves it 2. With nothing chosen the index stays -1.
    combo()->setCurrentIndex(chosen < 0 ? -1 : (index <= chosen ? chosen + 1 : chosen));
}

void PopupMenu::removeRow(int index) {
    changing([&] { combo()->removeItem(index); });
}

void PopupMenu::deleteAllRows() {
    changing([&] { combo()->clear(); });
}

QVariant PopupMenu::rowTag(int index) const { return combo()->itemData(index); }

void PopupMenu::setRowTag(int index, const QVariant& tag) { combo()->setItemData(index, tag); }

int PopupMenu::listIndex() const { return combo()->currentIndex(); }

void PopupMenu::setListIndex(int index) {
    // An index outside the rows clears the choice: with three rows, 3 becomes -1.
    changing([&] { combo()->setCurrentIndex(index >= 0 && index < combo()->count() ? index : -1); });
}

bool PopupMenu::applySetting(std::string_view key, const SettingValue& value) {
    // The rows have to be there before "ListIndex" is applied, or the choice ends up as -1. A
    // value of the wrong type falls through and is reported as not handled.
    if (const int* number = asInt(value); number != nullptr && key == "ListIndex") {
        setListIndex(*number);
        return true;
    }
    if (const bool* editable = asBool(value); editable != nullptr && key == "Editable") {
        combo()->setEditable(*editable);
        return true;
    }
    return false;
}

}  // namespace ambrel::platform
