/*
 * Answers kNotSupported for picture adjustments and frame rate, leaving the caller's variable
 * untouched, so a device class overrides only what it offers.
 */
#include "capture/FrameSource.h"

namespace ambrel::capture {

FrameSource::~FrameSource() = default;

Code FrameSource::control(PictureControl /*which*/, int& /*value*/) { return kNotSupported; }

Code FrameSource::setControl(PictureControl /*which*/, int /*value*/) { return kNotSupported; }

Code FrameSource::frameRate(double& /*perSecond*/) { return kNotSupported; }

Code FrameSource::setFrameRate(double /*perSecond*/) { return kNotSupported; }

}  // namespace ambrel::capture
