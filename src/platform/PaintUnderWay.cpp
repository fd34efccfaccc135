#include "platform/PaintUnderWay.h"

namespace ambrel::platform {

namespace {

// Paints run on the event loop's thread only.
int& depth() {
    static int paints = 0;
    return paints;
}

}  // namespace

PaintUnderWay::PaintUnderWay() { ++depth(); }

PaintUnderWay::~PaintUnderWay() { --depth(); }

bool PaintUnderWay::active() { return depth() > 0; }

}  // namespace ambrel::platform
