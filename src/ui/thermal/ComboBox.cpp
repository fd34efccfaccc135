/*
 * Wraps a QComboBox as a platform control whose value is the text shown, whether typed or chosen.
 * Qt's text signal is the one source of Change. Filling or emptying the list keeps the typed text
 * and raises nothing, so rows can be reloaded under a value in use.
 */
#include "ui/thermal/ComboBox.h"

#include "platform/Text.h"
#include "platform/widgets/ControlKinds.h"
#include "platform/widgets/WidgetHelpers.h"

#include <QComboBox>
#include <QLineEdit>

namespace ambrel::ui {

ComboBox::ComboBox(QWidget* parent) : Control(new QComboBox(parent)) {
    combo()->setEditable(true);
    // Without this, Enter would add the typed text to the list as a new row.
    combo()->setInsertPolicy(QComboBox::NoInsert);
    combo()->setMaxVisibleItems(30);
    connect(combo(), &QComboBox::currentTextChanged, this, [this] { raise(platform::Event::Change); });
}

QComboBox* ComboBox::combo() const { return static_cast<QComboBox*>(widget()); }

QString ComboBox::text() const { return combo()->currentText(); }

void ComboBox::setText(const QString& text) {
    changing([&] {
        const int row = combo()->findText(text, Qt::MatchExactly);
        if (row >= 0) {
            combo()->setCurrentIndex(row);
        } else if (editable()) {
            // The order matters: choosing no row empties the edit line, so the text has to be set
            // afterwards.
            combo()->setCurrentIndex(-1);
            combo()->setEditText(text);
        }
    });
}

int ComboBox::rowCount() const { return combo()->count(); }

QString ComboBox::row(int index) const { return combo()->itemText(index); }

void ComboBox::addRow(const QString& text) {
    // Adding rows changes neither the text nor the chosen row.
    const QString shown = combo()->currentText();
    const int chosen = combo()->currentIndex();
    // Qt selects the first row added to an empty box, which would replace the text and raise
    // Change. The signals are held back while row and text are restored.
    const QSignalBlocker quiet(combo());
    combo()->addItem(text);
    combo()->setCurrentIndex(chosen);
    combo()->setEditText(shown);
}

void ComboBox::deleteAllRows() {
    const QString shown = combo()->currentText();
    const QSignalBlocker quiet(combo());
    combo()->clear();
    combo()->setEditText(shown);
}

int ComboBox::listIndex() const {
    const int chosen = combo()->currentIndex();
    // Typing over a chosen row can leave Qt's index on it. With "A4" chosen and "A45" typed, the
    // texts differ and the result is -1.
    return chosen >= 0 && combo()->itemText(chosen) == text() ? chosen : -1;
}

void ComboBox::setListIndex(int index) {
    // An index outside the list chooses no row: with three rows, 3 becomes -1.
    changing([&] { combo()->setCurrentIndex(index >= 0 && index < combo()->count() ? index : -1); });
}

void ComboBox::choose(const QString& value) {
    for (int row = 0; row < rowCount(); ++row) {
        // Choosing the row shows its own spelling, not the value's.
        if (platform::sameText(this->row(row), value)) {
            setListIndex(row);
            return;
        }
    }
    setText(value);
}

bool ComboBox::editable() const { return combo()->isEditable(); }

bool ComboBox::applySetting(std::string_view key, const platform::SettingValue& value) {
    if (const bool* typed = platform::asBool(value); typed != nullptr && key == "Editable") {
        // What it shows stays, where it is one of its rows.
        const QString shown = text();
        combo()->setEditable(*typed);
        // A typed text that matches no row yields -1, so nothing is chosen.
        if (!*typed) combo()->setCurrentIndex(combo()->findText(shown, Qt::MatchExactly));
        return true;
    }
    return Control::applySetting(key, value);
}

void registerComboBox() {
    // The static initialiser runs once, so later calls register nothing.
    static const bool registered = [] {
        platform::registerControlKind(
            ComboBox::kKind, [](QWidget* parent, const platform::ControlSpec&) { return new ComboBox(parent); });
        return true;
    }();
    (void)registered;
}

}  // namespace ambrel::ui
