/*
 * Hands out the installed batch, or one with empty date and time while none is installed.
 */
#include "data/booking/HandheldBatch.h"

namespace ambrel::datastore {

namespace {

class NoBatch final : public HandheldBatch {
public:
    QString gbdate() const override { return {}; }
    QString gbtime() const override { return {}; }
};

HandheldBatch*& installed() {
    static HandheldBatch* batch = nullptr;
    return batch;
}

}  // namespace

HandheldBatch::~HandheldBatch() = default;

HandheldBatch& handheldBatch() {
    static NoBatch none;
    return installed() != nullptr ? *installed() : none;
}

// Only the pointer is kept, so the batch must outlive its use here; null uninstalls it.
void setHandheldBatch(HandheldBatch* batch) { installed() = batch; }

}  // namespace ambrel::datastore
