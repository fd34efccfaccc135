#pragma once

#include "prefs/MainWindowSettings.h"

#include <QString>

namespace ambrel::ui {

class MainWindow;

// The serial numbers and list orders the settings file keeps, held while the main window lives.
struct PreferenceState {
    QString currentuserserialnum;
    QString currentitemserialnum;
    int itemorder = 0;
    int userorder = 0;
};
// The main window's preference state; a new window starts with none until the settings load.
PreferenceState& preferenceState(const MainWindow& window);

// What the settings file keeps of the main window, read from and written into the window itself:
// its serial-number properties, the captions of its record fields, its two margin fields, its
// position and its find setting. The window installs it while it lives.
class MainWindowPreferences final : public init::MainWindowSettings {
public:
    explicit MainWindowPreferences(MainWindow& window);
    ~MainWindowPreferences() override;

    QString currentuserserialnum() const override;
    void setCurrentuserserialnum(const QString& text) override;
    QString currentitemserialnum() const override;
    void setCurrentitemserialnum(const QString& text) override;
    QString fieldlabel(int member) const override;
    void setFieldlabel(int member, const QString& caption) override;
    QString margin(int member) const override;
    void setMargin(int member, const QString& text) override;
    int left() const override;
    void setLeft(int left) override;
    int top() const override;
    void setTop(int top) override;
    int itemorder() const override;
    int userorder() const override;
    int findctrl() const override;
    void setFindctrl(int findctrl) override;

private:
    MainWindow& window_;
};

}  // namespace ambrel::ui
