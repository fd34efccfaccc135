#pragma once

#include <QString>

namespace ambrel::init {

// A pop-up list as the preference store fills and selects it: rows of text numbered from 0 and
// one selected row (-1 for none). The settings window adapts its pop-up menus to it.
class PopupList {
public:
    virtual ~PopupList();

    virtual void addRow(const QString& text) = 0;
    virtual int rowCount() const = 0;
    virtual QString rowText(int row) const = 0;
    virtual int listIndex() const = 0;
    virtual void setListIndex(int row) = 0;
};

}  // namespace ambrel::init
