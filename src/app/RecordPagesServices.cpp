#include "app/RecordPagesServices.h"

#include "app/ShellCalls.h"
#include "ui/recordpages/RecordPages.h"

namespace ambrel::app {

void installRecordPagesServices() {
    ui::installRecordPages();
    ui::RecordPageCalls& calls = ui::recordPageCalls();
    calls.dbchangelocation = [] { return shellCalls().dbchangelocation && shellCalls().dbchangelocation(); };
}

}  // namespace ambrel::app
