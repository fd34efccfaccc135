#pragma once

#include "capture/CaptureBackend.h"
#include "capture/V4l2Io.h"

#include <memory>

namespace ambrel::capture {

// The system's cameras through Video4Linux2: the capture nodes `video<N>` of a folder (/dev), each
// with its card name and its inputs; a camera that another program streams from counts as
// unavailable. Frames are read from memory-mapped buffers without waiting and converted to RGB by
// libv4lconvert. Sound inputs are the capture devices that the system's sound driver lists.
class V4l2Backend final : public CaptureBackend {
public:
    explicit V4l2Backend(QString folder = QStringLiteral("/dev"), std::shared_ptr<V4l2Io> io = {},
                         QString soundList = QStringLiteral("/proc/asound/pcm"));

    DeviceList devices(MediaKind kind) override;
    Opened open(const QString& id, int input) override;

private:
    QString folder_;
    std::shared_ptr<V4l2Io> io_;
    QString soundList_;
};

// The capture devices of the sound driver's list (lines "00-00: name : name : playback 1 : capture 1").
DeviceList soundCaptureDevices(const QString& listFile);

}  // namespace ambrel::capture
