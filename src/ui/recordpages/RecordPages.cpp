#include "ui/recordpages/RecordPages.h"

#include "data/RecordStore.h"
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
    void updateornot(main& window) override { pages::updateornot(window); }
    void getitemlist(main& window, const QString&) override { pages::getitemlist(window); }
    void serialinc(main&, const QString& kind, platform::Database&) override { datastore::serialinc(kind); }
    void dofind(main& window) override { pages::dofind(window); }
    void groupdelete(main& window) override { pages::groupdelete(window); }
    void enableparts(main& window) override { pages::enableparts(window); }
    // The page change's hook on the record pages; nothing to do.
    void enablefields(main&) override {}
    void popupdatafillitems(main& window) override { pages::popupdatafillitems(window); }
    void getlocationlist(main& window, const QString&) override { pages::getlocationlist(window); }
    void buttonlayers(main& window, int button) override { pages::buttonlayers(window, button); }
    void buttonitems(main& window, int button) override { pages::buttonitems(window, button); }
    void doitemslayer(main& window, int view) override { pages::doitemslayer(window, view); }
};

}  // namespace

void installRecordPages() {
    MainServices::current().records = std::make_shared<RecordPageCommands>();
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
