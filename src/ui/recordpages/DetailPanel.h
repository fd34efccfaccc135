#pragma once

namespace ambrel::ui {
class MainWindow;
}

// The item page's detail panel: its views (stock with the current loans, depreciation, and the
// booking, location, component and reservation lists), the tab buttons and the History menu, the
// first heading that runs the view again, the date range of the two histories, the list's shading
// and the double-click that opens the record a row names.
namespace ambrel::ui::recordpages {

// View 0, 2, 11, 12, 13 or 14; any other code changes nothing.
void doitemslayer(MainWindow& window, int view);

void registerDetailPanelHandlers();

}  // namespace ambrel::ui::recordpages
