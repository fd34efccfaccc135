#include "desk/HandheldBatch.h"

#include "desk/Installed.h"

namespace ambrel::desk {

namespace {

class NoBatch final : public HandheldBatch {
public:
    QString gbdate() const override { return {}; }
    QString gbtime() const override { return {}; }
};

using Batch = Installed<HandheldBatch, NoBatch>;

}  // namespace

HandheldBatch::~HandheldBatch() = default;

HandheldBatch& handheldBatch() { return Batch::get(); }

void setHandheldBatch(HandheldBatch* batch) { Batch::set(batch); }

}  // namespace ambrel::desk
