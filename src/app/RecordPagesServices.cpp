/*
 * Passes the program's set-up call on to the record pages' installer.
 */
#include "app/RecordPagesServices.h"

#include "ui/recordpages/RecordPages.h"

namespace ambrel::app {

void installRecordPagesServices() { ui::installRecordPages(); }

}  // namespace ambrel::app
