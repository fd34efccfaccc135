// What the capture layer reads from outside: saved grabber settings (a saved settings value that
// reads gives the same channels when written and read again) and camera frames (the first byte
// picks the format and the next two the size; a frame either converts to a picture of its size or
// is refused).
#include "FuzzSupport.h"

#include "capture/FrameConverter.h"
#include "capture/GrabberSettings.h"

#include <linux/videodev2.h>

#include <array>

using namespace ambrel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::startApplication();
    const QByteArray input = fuzzing::bytes(data, size);

    if (const auto channels = capture::readSettings(input)) {
        const auto again = capture::readSettings(capture::writeSettings(*channels));
        fuzzing::check(again.has_value() && *again == *channels, "saved settings read back the same");
    }

    if (size < 3) return 0;
    static constexpr std::array<std::uint32_t, 4> kFormats = {V4L2_PIX_FMT_YUYV, V4L2_PIX_FMT_MJPEG, V4L2_PIX_FMT_UYVY,
                                                              V4L2_PIX_FMT_YUV420};
    const int width = 2 * (1 + data[1] % 64), height = 2 * (1 + data[2] % 48);
    const capture::FrameFormat format{.pixelFormat = kFormats[data[0] % kFormats.size()],
                                      .width = width,
                                      .height = height,
                                      .bytesPerLine = data[0] % kFormats.size() == 1 ? 0 : width * 2};
    // Raw formats need a whole frame; a short one is what a cut transfer gives and is not converted.
    const std::size_t frame = size - 3;
    const bool compressed = format.pixelFormat == V4L2_PIX_FMT_MJPEG;
    if (!compressed && frame < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 2) return 0;
    static capture::FrameConverter converter;
    QImage picture;
    if (converter.convert(format, data + 3, frame, picture) == capture::kOk) {
        fuzzing::check(picture.size() == QSize(width, height), "a converted frame has its size");
    }
    return 0;
}
