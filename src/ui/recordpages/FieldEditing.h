#pragma once

// The handlers of the record fields: Itemfield on the item page, Userfield on the user page
// (members 0 to 24) and the location page (members 75 to 92). They refuse the focus to an operator
// without the right to change records, capitalise on leaving when the settings ask for it, keep the
// status and last-updated lines in step, mark the record as changed at every key, walk the fields
// on Return, and open the value-list editor, the internet lookup, the money box and the item
// field's context menu.
#include "data/schema/RecordKinds.h"

namespace ambrel::ui {
class MainWindow;
}

namespace ambrel::ui::recordpages {

void registerFieldHandlers();
// The field of the kind's page that holds the cursor gets the capitals that leaving it gives: a
// record saved from inside a field (a menu key, a record button) is stored as the page shows it.
void capitaliseFieldInUse(MainWindow& window, datastore::RecordKind kind);

}  // namespace ambrel::ui::recordpages
