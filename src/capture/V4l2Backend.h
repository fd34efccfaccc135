#pragma once

#include "capture/CaptureBackend.h"
#include "capture/V4l2Io.h"

#include <memory>

namespace ambrel::capture {

// The system's cameras through Video4Linux2: the capture nodes `video<N>` of a folder (/dev), each
// with its card name and its inputs; a camera that another program streams from counts as
// unavailable. Frames are read from memory-mapped buffers without waiting and converted to RGB by
// libv4lconvert; picture adjustments and the frame rate are the device's controls and stream
// parameters. Sound inputs are the capture devices that ALSA lists.
class V4l2Backend final : public CaptureBackend {
public:
    explicit V4l2Backend(QString folder = QStringLiteral("/dev"), std::shared_ptr<V4l2Io> io = {});

    DeviceList devices(MediaKind kind) override;
    Opened open(const QString& id, int input) override;
    std::unique_ptr<SoundInput> openSound(const QString& id) override;

private:
    QString folder_;
    std::shared_ptr<V4l2Io> io_;
};

// A picture adjustment (0 to 65535) in a device control's range and steps, and back.
int controlToDevice(int value, int minimum, int maximum, int step);
int controlFromDevice(int value, int minimum, int maximum);

}  // namespace ambrel::capture
