#pragma once

#include "capture/CaptureCodes.h"

#include <QImage>
#include <QSize>

namespace ambrel::capture {

// An opened capture device: it holds the device from opening to its destruction (no other program
// can stream from it meanwhile) and delivers frames between start() and stop().
class FrameSource {
public:
    virtual ~FrameSource();

    // Starts streaming at about the size asked for; the device may choose another size or format,
    // and frameSize() then tells what it chose.
    [[nodiscard]] virtual Code start(QSize wanted) = 0;
    virtual void stop() = 0;
    virtual bool streaming() const = 0;
    // The newest frame that arrived since the last call, as RGB: kOk with `frame` set; kOk with
    // `frame` untouched when none arrived; a failure code when the device failed (unplugged).
    [[nodiscard]] virtual Code read(QImage& frame) = 0;
    // The size of the frames being delivered (or to be delivered at the next start).
    virtual QSize frameSize() const = 0;
};

}  // namespace ambrel::capture
