#pragma once

#include <QString>

class QPainter;

namespace ambrel::ui {
class MainWindow;
}

// The loan lists of the user page (ListBox4, the items the user holds) and the location page
// (ListBox3, the items at the location): shaded rows, overdue items in red, and a double-click
// that opens the item.
namespace ambrel::ui::recordpages {

// Sets the text colour of an overdue row: its due-back text (column 4) reads as a date before now.
void markOverdue(QPainter& g, const QString& dueBack);

void registerLoanListHandlers();

}  // namespace ambrel::ui::recordpages
