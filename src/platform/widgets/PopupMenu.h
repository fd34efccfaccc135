#pragma once

#include "platform/widgets/Control.h"

#include <QVariant>

class QComboBox;

namespace ambrel::platform {

// A pop-up menu of rows; its text is the chosen row's. The table's text gives the first rows
// (joined by CR). Change follows every change of ListIndex, the program's own included; adding
// rows chooses none. Settings: "ListIndex" (int), "Editable" (bool: a combo box, whose text the
// operator may also type).
class PopupMenu : public Control {
public:
    explicit PopupMenu(QWidget* parent);

    QString text() const override;
    void setText(const QString& rows) override;  // replaces the rows

    int rowCount() const;
    QString row(int index) const;
    void addRow(const QString& text);
    void insertRow(int index, const QString& text);
    void removeRow(int index);
    void deleteAllRows();
    QVariant rowTag(int index) const;
    void setRowTag(int index, const QVariant& tag);
    int listIndex() const;  // -1 when no row is chosen
    void setListIndex(int index);

    bool applySetting(std::string_view key, const SettingValue& value) override;

private:
    QComboBox* combo() const;
};

}  // namespace ambrel::platform
