#pragma once

#include "data/booking/MainWindowFields.h"

namespace ambrel::platform {
class Control;
}

namespace ambrel::ui {

class main;

// The booking engine's view of the main window: its fields are the window's controls of the same
// names. The window installs it for as long as it lives.
class MainEngineFields final : public datastore::MainWindowFields {
public:
    explicit MainEngineFields(main& window);
    ~MainEngineFields() override;
    MainEngineFields(const MainEngineFields&) = delete;
    MainEngineFields& operator=(const MainEngineFields&) = delete;

    QString text(datastore::Field field) const override;
    void setText(datastore::Field field, const QString& text) override;
    void setFocus(datastore::Field field) override;
    bool quantityRowShown() const override;
    int imposcre() const override;
    void resetbookingscreen() override;
    bool lookupuser(int which) override;

private:
    platform::Control* control(datastore::Field field) const;

    main& window_;
};

}  // namespace ambrel::ui
