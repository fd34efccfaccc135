/*
 * Connects the record pages to the main window: one adapter object forwards the window's calls to
 * the free functions of recordpages, and one install routine puts it in MainServices and registers
 * the pages' control handlers. The adapter has no state of its own; what must last between calls
 * lives in the functions' modules.
 */
#include "ui/recordpages/RecordPages.h"

#include "data/records/RecordStore.h"
#include "ui/main/ItemDetailRecords.h"
#include "ui/main/MainServices.h"
#include "ui/recordpages/DetailPanel.h"
#include "ui/recordpages/FieldEditing.h"
#include "ui/recordpages/Find.h"
#include "ui/recordpages/ImportOptions.h"
#include "ui/recordpages/LoanLists.h"
#include "ui/recordpages/PickLists.h"
#include "ui/recordpages/PictureCanvases.h"
#include "ui/recordpages/RecordButtons.h"
#include "ui/recordpages/RecordList.h"
#include "ui/recordpages/SaveOnLeave.h"

#include <memory>

namespace ambrel::ui {

namespace {

namespace pages = recordpages;

// The window methods that the record pages provide.
class RecordPageCommands final : public ItemDetailRecords {
public:
    void updateornot(MainWindow& window) override { pages::updateornot(window); }
    // The query text is dropped: the "Item List" layout decides what is listed, so the "select *
    // from items" that pageRecordList passes has no effect here. getlocationlist below does the
    // same with its text.
    void getitemlist(MainWindow& window, const QString&) override { pages::getitemlist(window); }
    // Only the kind is passed on; the caller's window and open database are not used.
    void serialinc(MainWindow&, const QString& kind, platform::Database&) override { datastore::serialinc(kind); }
    void dofind(MainWindow& window) override { pages::dofind(window); }
    void groupdelete(MainWindow& window) override { pages::groupdelete(window); }
    void enableparts(MainWindow& window) override { pages::enableparts(window); }
    // The page change's hook on the record pages; nothing to do.
    void enablefields(MainWindow&) override {}
    void popupdatafillitems(MainWindow& window) override { pages::popupdatafillitems(window); }
    void getlocationlist(MainWindow& window, const QString&) override { pages::getlocationlist(window); }
    void buttonlayers(MainWindow& window, int button) override { pages::buttonlayers(window, button); }
    void buttonitems(MainWindow& window, int button) override { pages::buttonitems(window, button); }
    void doitemslayer(MainWindow& window, int view) override { pages::doitemslayer(window, view); }
};

}  // namespace

void installRecordPages() {
    // Replaces the records service held until now; the shared pointer keeps the new one alive as
    // long as someone holds it.
    MainServices::current().records = std::make_shared<RecordPageCommands>();
    // The remembered kind is static and outlives a window. Left over from an earlier one, it would
    // take precedence over the page shown when updateornot picks the table to write.
    pages::resetPendingKind();
    pages::registerFieldHandlers();
    pages::registerFindHandlers();
    pages::registerPickListHandlers();
    pages::registerPictureHandlers();
    pages::registerLoanListHandlers();
    pages::registerImportOptionHandlers();
    pages::registerDetailPanelHandlers();
}

}  // namespace ambrel::ui
