/*
 * Passes both internet lookup commands to the lookup desk; the single lookup's result is dropped.
 */
#include "ui/main/ItemDetailRecords.h"

#include "desk/LookupDesk.h"

#include <tuple>

namespace ambrel::ui {

void ItemDetailRecords::ilookup(MainWindow&, const QString& code) { std::ignore = desk::lookUpItemOnScreen(code); }

void ItemDetailRecords::ilookupallnew(MainWindow&) { desk::ilookupallnew(); }

}  // namespace ambrel::ui
