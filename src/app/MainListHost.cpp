/*
 * Answers the record list window from the main window's state: the pick target comes from the
 * booking page, the location and the update mark belong to the record page state. Each call asks
 * for the main window again and the host keeps nothing itself.
 */
#include "app/MainListHost.h"

#include "app/ShellCalls.h"
#include "ui/main/BookingPage.h"
#include "ui/main/MainRecordScreen.h"
#include "ui/main/MainWindow.h"

namespace ambrel::app {

int MainListHost::imposcre() const { return ui::bookingpage::pickTarget(ui::MainWindow::instance()).imposcre; }

platform::EditField* MainListHost::impofield() const {
    return ui::bookingpage::pickTarget(ui::MainWindow::instance()).impofield;
}

QString MainListHost::gloc() const { return ui::recordPageState(ui::MainWindow::instance()).gloc; }

void MainListHost::setGloc(const QString& location) { ui::recordPageState(ui::MainWindow::instance()).gloc = location; }

void MainListHost::markUpdated() { ui::recordPageState(ui::MainWindow::instance()).update = 1; }

platform::Window* MainListHost::window() const { return &ui::MainWindow::instance(); }

void MainListHost::dbchangelocation() {
    // With no handler installed the request does nothing.
    if (const auto& move = shellCalls().dbchangelocation) std::ignore = move();
}

}  // namespace ambrel::app
