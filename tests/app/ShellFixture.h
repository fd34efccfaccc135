#pragma once

#include "support/AppTest.h"
#include "ui/main/BookingCommands.h"
#include "ui/main/LayoutCommands.h"
#include "ui/main/NavigationCommands.h"
#include "ui/main/RecordCommands.h"

#include <QStringList>

#include <memory>

namespace ambrel::ui {
class MainWindow;
}

namespace ambrel::app::test {

// The page commands that the shell asks of the main window's subsystems, recorded in order.
class RecordingCommands final : public ui::NavigationCommands,
                                public ui::RecordCommands,
                                public ui::LayoutCommands,
                                public ui::BookingCommands {
public:
    void dobuttons(ui::MainWindow&, int command) override { calls << QStringLiteral("dobuttons %1").arg(command); }
    void dopreferences(ui::MainWindow&, const QString& text) override {
        calls << QStringLiteral("dopreferences ") + text;
    }
    void buttonitems(ui::MainWindow&, int button) override { calls << QStringLiteral("buttonitems %1").arg(button); }
    void buttonlayers(ui::MainWindow&, int button) override { calls << QStringLiteral("buttonlayers %1").arg(button); }
    void doeditlayouts(ui::MainWindow&, int command, const QString& text) override {
        calls << QStringLiteral("doeditlayouts %1 %2").arg(command).arg(text);
    }
    void printcurrentitem(ui::MainWindow&, int which) override {
        calls << QStringLiteral("printcurrentitem %1").arg(which);
    }
    void ilookup(ui::MainWindow&, const QString& code) override { calls << QStringLiteral("ilookup ") + code; }
    void mobileimport(ui::MainWindow&, int withDueBack) override {
        calls << QStringLiteral("mobileimport %1").arg(withDueBack);
    }
    void getoverduenew(ui::MainWindow&) override { calls << QStringLiteral("overdue"); }

    QStringList calls;
};

// The application shell over a fresh application folder: the plug-in's controls, the shell's
// services (busy window, list host, splash) installed, the main window's subsystems recorded, and
// the later subsystems' calls recorded in `calls`. Windows are deleted, never closed, at the end,
// so that no test ends the test program.
class ShellFixture : public testing::AppTest {
protected:
    void SetUp() override;
    void TearDown() override;

    ui::MainWindow& mainWindow();
    // The first-run road or the normal road, as App's Open event runs them.
    void start();
    // An embedded installation as a first start left it: the connection file of the default back
    // end, and the layouts' record.
    void writeEmbeddedConnectionFile();
    // The record that the first start offered the folder every shipped layout: those the test
    // leaves out were taken away since, and a start puts none of them back.
    void recordShippedLayoutsOffered();

    std::shared_ptr<RecordingCommands> commands_ = std::make_shared<RecordingCommands>();
    QStringList& calls = commands_->calls;
};

}  // namespace ambrel::app::test
