#pragma once

#include "support/AppTest.h"
#include "ui/main/BookingCommands.h"
#include "ui/main/NavigationCommands.h"
#include "ui/settings/settings.h"

#include <QStringList>

#include <memory>

namespace ambrel::platform {
class PopupMenu;
}

namespace ambrel::ui::test {

// What the main window's navigation and booking screen are asked by the settings window, recorded;
// setpopup selects as the main window's does.
class RecordingNavigation final : public NavigationCommands {
public:
    void dobuttons(MainWindow&, int command) override { calls << QStringLiteral("dobuttons %1").arg(command); }
    void dopreferences(MainWindow&, const QString& menuText) override {
        calls << QStringLiteral("dopreferences ") + menuText;
    }
    void setdatanames(MainWindow&, const QString& personality) override;
    void tilepic(MainWindow&, QPainter* g, const QString& pictureName) override;
    void setpopup(MainWindow&, platform::PopupMenu& menu, const QString& rowText) override;

    QStringList calls;
    // The record titles that a personality of that name gives (its datanames.fil).
    QMap<QString, QStringList> titles;
};

class RecordingBooking final : public BookingCommands {
public:
    void bookingsetup(MainWindow&) override { ++bookingsetups; }
    int bookingsetups = 0;
};

// A settings window per test over a main window, both built with the control kinds the program
// registers; the main window's sharing servers listen on ports the system chooses, and the
// machine has the serial ports the test gives it (none unless it does).
class SettingsFixture : public testing::AppTest {
protected:
    void SetUp() override;
    void TearDown() override;

    settings& window() { return settings::instance(); }
    static bool windowOpen() { return settings::existingInstance() != nullptr; }
    MainWindow& mainWindow();

    // A release of a Box2 member as the operator makes it: only a button on screen can be pressed.
    void press(int index);
    // The Box2 members that the operator can see, among those of the page column and button row.
    QList<int> visibleButtons();
    // Typing into a field as the operator does: focus in, the keys, focus out.
    void type(platform::Control& field, const QString& keys);
    void leave(platform::Control& field);

    std::shared_ptr<RecordingNavigation> navigation_ = std::make_shared<RecordingNavigation>();
    std::shared_ptr<RecordingBooking> booking_ = std::make_shared<RecordingBooking>();
};

}  // namespace ambrel::ui::test
