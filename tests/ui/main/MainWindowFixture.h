#pragma once

#include "support/AppTest.h"
#include "ui/main/MainWindow.h"

namespace ambrel::ui {

// A fresh main window per test, built with the control kinds the program registers; no subsystem
// provides its handlers or methods unless the test installs them.
class MainWindowFixture : public testing::AppTest {
protected:
    void SetUp() override;
    void TearDown() override;

    MainWindow& window() { return MainWindow::instance(); }

    // Where a control stands: the page of TabPanel1 that holds it, or -1 at window level.
    int pageOf(const platform::Control& control);
    // The control that contains it, as "name", "name(index)" or, for a page of a page panel,
    // "name:page"; "window" for the window level.
    QString parentOf(const platform::Control& control);
    // A control by name, and index for an array member.
    platform::Control* find(const char* name, int index = platform::kNoIndex);
};

}  // namespace ambrel::ui
