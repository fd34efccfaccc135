/*
 * Gives the desk the installed batch view, or one whose date and time are both empty.
 */
#include "desk/HandheldBatch.h"

#include "platform/Installed.h"

namespace ambrel::desk {

namespace {

class NoBatch final : public HandheldBatch {
public:
    QString gbdate() const override { return {}; }
    QString gbtime() const override { return {}; }
};

using InstalledHandheldBatch = platform::Installed<HandheldBatch, NoBatch>;

}  // namespace

HandheldBatch::~HandheldBatch() = default;

HandheldBatch& handheldBatch() { return InstalledHandheldBatch::get(); }

// As the batch is not owned, its owner must pass nullptr here before destroying it, or
// handheldBatch() would return a dangling reference.
void setHandheldBatch(HandheldBatch* batch) { InstalledHandheldBatch::set(batch); }

}  // namespace ambrel::desk
