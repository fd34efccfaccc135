#pragma once

#include "platform/widgets/Control.h"

class QComboBox;

namespace ambrel::ui {

// A list of rows whose text can also be typed: its text is the text shown, a chosen row's or a
// typed one. Change follows every change of that text, the program's own included. Setting
// "Editable" false keeps it to its rows: a key typed chooses the row it begins, and a text of no
// row is refused (the box keeps what it shows).
class ComboBox : public platform::Control {
public:
    static constexpr std::string_view kKind = "ComboBox";

    explicit ComboBox(QWidget* parent);

    QString text() const override;
    void setText(const QString& text) override;  // the text shown; no row is chosen unless it is one

    int rowCount() const;
    QString row(int index) const;
    void addRow(const QString& text);
    void deleteAllRows();
    int listIndex() const;  // -1 when the text shown is no row's
    void setListIndex(int index);
    // Chooses the first row whose text is the value (the program's one comparison); a value of no
    // row is shown as it stands.
    void choose(const QString& value);
    bool editable() const;

    bool applySetting(std::string_view key, const platform::SettingValue& value) override;

private:
    QComboBox* combo() const;
};

// Makes the kind known to window tables (once, however often it is called).
void registerComboBox();

}  // namespace ambrel::ui
