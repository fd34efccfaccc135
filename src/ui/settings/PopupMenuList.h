#pragma once

#include "prefs/PopupList.h"

namespace ambrel::platform {
class PopupMenu;
}

namespace ambrel::ui {

// A pop-up menu of a window as the preference store fills and selects pop-up lists.
class PopupMenuList final : public init::PopupList {
public:
    explicit PopupMenuList(platform::PopupMenu& menu) : menu_(menu) {}

    void addRow(const QString& text) override;
    int rowCount() const override;
    QString rowText(int row) const override;
    int listIndex() const override;
    void setListIndex(int row) override;

private:
    platform::PopupMenu& menu_;
};

}  // namespace ambrel::ui
