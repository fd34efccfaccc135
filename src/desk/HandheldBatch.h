#pragma once

#include <QString>

// What the desk reads of the handheld reader window while it books a time-stamped batch line: the
// line's date and time, which the booking records. The reader window installs its own; until then
// there is none.
namespace ambrel::desk {

class HandheldBatch {
public:
    virtual ~HandheldBatch();

    // The date of the batch line being booked, as the reader gave it; empty outside such a batch.
    virtual QString gbdate() const = 0;
    // Its time of day: hours, minutes and perhaps seconds, separated by colons; empty outside.
    virtual QString gbtime() const = 0;
};

HandheldBatch& handheldBatch();
void setHandheldBatch(HandheldBatch* batch);  // not owned; nullptr restores the one without lines

}  // namespace ambrel::desk
