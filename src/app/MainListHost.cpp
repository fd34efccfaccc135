#include "app/MainListHost.h"

#include "app/ShellCalls.h"
#include "ui/main/main.h"

namespace ambrel::app {

int MainListHost::imposcre() const { return ui::main::instance().imposcre; }

platform::EditField* MainListHost::impofield() const { return ui::main::instance().impofield; }

QString MainListHost::gloc() const { return ui::main::instance().gloc; }

void MainListHost::setGloc(const QString& location) { ui::main::instance().gloc = location; }

void MainListHost::markUpdated() { ui::main::instance().update = 1; }

platform::Window* MainListHost::window() const { return &ui::main::instance(); }

void MainListHost::dbchangelocation() {
    if (const auto& move = shellCalls().dbchangelocation) std::ignore = move();
}

}  // namespace ambrel::app
