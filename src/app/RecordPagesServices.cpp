#include "app/RecordPagesServices.h"

#include "app/ShellCalls.h"
#include "ui/recordpages/RecordPages.h"

namespace ambrel::app {

void installRecordPagesServices() {
    ui::installRecordPages();
    ui::RecordPageCalls& calls = ui::recordPageCalls();
    calls.dbchangelocation = [] { return shellCalls().dbchangelocation && shellCalls().dbchangelocation(); };
    calls.ilookup = [](const QString& code) {
        if (shellCalls().ilookup) shellCalls().ilookup(code, code, 0);
    };
}

}  // namespace ambrel::app
