#pragma once

#include "ui/common/ListWindowHost.h"

namespace ambrel::app {

// The main window as the record list window's host.
class MainListHost final : public ui::ListWindowHost {
public:
    int imposcre() const override;
    platform::EditField* impofield() const override;
    QString gloc() const override;
    void setGloc(const QString& location) override;
    void markUpdated() override;
    platform::Window* window() const override;
    void dbchangelocation() override;
};

}  // namespace ambrel::app
