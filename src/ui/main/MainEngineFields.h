#pragma once

#include "desk/MainWindowFields.h"

namespace ambrel::platform {
class Control;
}

namespace ambrel::ui {

class MainWindow;

// The desk's view of the main window: its fields are the window's controls of the same
// names. The window installs it for as long as it lives.
class MainEngineFields final : public desk::MainWindowFields {
public:
    explicit MainEngineFields(MainWindow& window);
    ~MainEngineFields() override;
    MainEngineFields(const MainEngineFields&) = delete;
    MainEngineFields& operator=(const MainEngineFields&) = delete;

    QString text(desk::Field field) const override;
    void setText(desk::Field field, const QString& text) override;
    void setFocus(desk::Field field) override;
    bool quantityRowShown() const override;
    int imposcre() const override;
    void resetbookingscreen() override;
    bool lookupuser(int which) override;

private:
    platform::Control* control(desk::Field field) const;

    MainWindow& window_;
};

}  // namespace ambrel::ui
