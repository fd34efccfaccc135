#pragma once

#include "labels/LabelServices.h"

namespace ambrel::datastore {

// What printing asks of the records: the depreciation schedule of an item (of the printed row, or
// of the item on the item page), and the stored picture of the printed record, in the label
// engine's own picture slot so that printing never changes the picture of the item on screen.
class PrintingRecords final : public parselabels::RecordServices {
public:
    QString calcdepreciation(const platform::RecordSet* record) override;
    // The record's kind comes from the name of the row's first column (itemfield0, userfield0,
    // locfield0), else from the first table the connection lists after "Pictures"; its ID is the
    // text of that first column. A null picture when it has none or the kind is not known.
    QImage attachedPicture(const platform::RecordSet& record, platform::Database& database) override;
};

}  // namespace ambrel::datastore
