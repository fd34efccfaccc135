#pragma once

// The handlers of the record fields: Itemfield on the item page, Userfield on the user page
// (members 0 to 24) and the location page (members 75 to 92). They refuse the focus to an operator
// without the right to change records, capitalise on leaving when the settings ask for it, keep the
// status and last-updated lines in step, mark the record as changed at every key, walk the fields
// on Return, and open the value-list editor, the internet lookup, the money box and the item
// field's context menu.
namespace ambrel::ui::recordpages {

void registerFieldHandlers();

}  // namespace ambrel::ui::recordpages
