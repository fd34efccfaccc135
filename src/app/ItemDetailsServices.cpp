/*
 * Fills the program's shared hooks for item details: callbacks of the settings window, the data
 * store's picture store and internet lookup, and the record source of the labels. The data store
 * is handed plain addresses, so the objects behind them are function statics, which stay alive
 * after this call returns.
 */
#include "app/ItemDetailsServices.h"

#include "desk/LookupDesk.h"
#include "details/ItemLookup.h"
#include "details/PictureStorage.h"
#include "details/PrintingRecords.h"
#include "details/ReducedPictureCopy.h"
#include "labels/LabelServices.h"
#include "ui/main/ItemDetails.h"
#include "ui/main/ItemLookupScreen.h"
#include "ui/main/MainLookupClient.h"
#include "ui/settings/SettingsCalls.h"

#include <memory>

namespace ambrel::app {

void installItemDetailsServices() {
    ui::installItemDetails();
    ui::settingsCalls().checkinternetconnection = &desk::checkinternetconnection;
    ui::settingsCalls().resizepictures = &desk::resizepictures;
    static datastore::RecordPictureStore pictures;
    datastore::setPictureStore(&pictures);
    // The internet item lookup goes through the main window's socket and fills its item page.
    static ui::MainLookupClient lookupClient;
    static ui::ItemLookupScreen lookupScreen;
    datastore::setLookupClient(&lookupClient);
    datastore::setLookupScreen(&lookupScreen);
    parselabels::LabelServices::current().records = std::make_shared<datastore::PrintingRecords>();
}

}  // namespace ambrel::app
