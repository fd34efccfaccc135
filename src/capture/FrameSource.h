#pragma once

#include "capture/CaptureCodes.h"

#include <QImage>
#include <QSize>

#include <array>

namespace ambrel::capture {

// The picture adjustments of a video device. Values are 0 to 65535 whatever the device's own range;
// the device maps them onto its range.
enum class PictureControl { Brightness, Contrast, Hue, Saturation, Sharpness, WhiteLevel };
inline constexpr std::array<PictureControl, 6> kPictureControls = {
    PictureControl::Brightness, PictureControl::Contrast,  PictureControl::Hue,
    PictureControl::Saturation, PictureControl::Sharpness, PictureControl::WhiteLevel};
inline constexpr int kPictureControlMax = 65535;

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
    // `timeUs` receives the moment the frame was taken, in microseconds from an arbitrary start.
    [[nodiscard]] virtual Code read(QImage& frame, qint64* timeUs = nullptr) = 0;
    // The size of the frames being delivered (or to be delivered at the next start).
    virtual QSize frameSize() const = 0;

    // Picture adjustments; kNotSupported where the device has no such control.
    [[nodiscard]] virtual Code control(PictureControl which, int& value);
    [[nodiscard]] virtual Code setControl(PictureControl which, int value);
    // Frames per second the device delivers, and asking it for another rate.
    [[nodiscard]] virtual Code frameRate(double& perSecond);
    [[nodiscard]] virtual Code setFrameRate(double perSecond);
};

}  // namespace ambrel::capture
