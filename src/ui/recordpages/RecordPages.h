#pragma once

namespace ambrel::ui {

// Installs the record pages' behaviour: the window methods of MainServices::records and the
// handlers of the record pages', the record list's, the find strip's, the import wizard's
// option and the top strip's controls.
void installRecordPages();

}  // namespace ambrel::ui
