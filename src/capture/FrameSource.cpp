#include "capture/FrameSource.h"

namespace ambrel::capture {

FrameSource::~FrameSource() = default;

}  // namespace ambrel::capture
