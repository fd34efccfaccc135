#include "app/ItemDetailsServices.h"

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
    ui::settingsCalls().checkinternetconnection = &datastore::checkinternetconnection;
    ui::settingsCalls().resizepictures = &datastore::resizepictures;
    static datastore::RecordPictureStore pictures;
    datastore::setPictureStore(&pictures);
    parselabels::LabelServices::current().records = std::make_shared<datastore::PrintingRecords>();
}

}  // namespace ambrel::app
