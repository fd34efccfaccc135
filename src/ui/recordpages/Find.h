#pragma once

namespace ambrel::ui {
class MainWindow;
}

// The find strip at the top of the main window: the find button and its menu of nine targets
// (three record kinds by three match kinds, held in findctrl), and the search box, whose Return
// runs ui::MainWindow::dofind.
namespace ambrel::ui::recordpages {

// Checks the search text and the record count of the target's kind, then searches.
void dofind(MainWindow& window);

void registerFindHandlers();

}  // namespace ambrel::ui::recordpages
