#pragma once

#include "data/booking/MainWindowFields.h"

namespace ambrel::ui {

// The main window's fields as the booking engine reads and writes them, by their controls: the
// booking page's, the money-box page's boxes and the record pages' fields. Each call reaches the
// one main window.
class MainBookingFields final : public datastore::MainWindowFields {
public:
    QString text(datastore::Field field) const override;
    void setText(datastore::Field field, const QString& text) override;
    void setFocus(datastore::Field field) override;
    bool quantityRowShown() const override;
    int imposcre() const override;
    void resetbookingscreen() override;
    bool lookupuser(int which) override;
};

}  // namespace ambrel::ui
