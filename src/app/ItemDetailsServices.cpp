#include "app/ItemDetailsServices.h"

#include "desk/LookupDesk.h"
#include "details/ItemLookup.h"
#include "details/PictureStorage.h"
#include "details/PrintingRecords.h"
#include "details/ReducedPictureCopy.h"
#include "labels/LabelServices.h"
#include "ui/main/ItemDetails.h"
#include "ui/settings/SettingsCalls.h"

#include <memory>

namespace ambrel::app {

void installItemDetailsServices() {
    ui::installItemDetails();
    ui::settingsCalls().checkinternetconnection = &desk::checkinternetconnection;
    ui::settingsCalls().resizepictures = &desk::resizepictures;
    static datastore::RecordPictureStore pictures;
    datastore::setPictureStore(&pictures);
    parselabels::LabelServices::current().records = std::make_shared<datastore::PrintingRecords>();
}

}  // namespace ambrel::app
