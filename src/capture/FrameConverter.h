#pragma once

#include "capture/CaptureCodes.h"

#include <QImage>
#include <QSize>
#include <QString>

#include <cstddef>
#include <cstdint>

struct v4lconvert_data;

namespace ambrel::capture {

class V4l2Io;

// A frame format as a Video4Linux2 device states it.
struct FrameFormat {
    std::uint32_t pixelFormat = 0;  // a four-character code such as 'YUYV' or 'MJPG'
    int width = 0;
    int height = 0;
    int bytesPerLine = 0;  // 0 for compressed formats
    std::uint32_t sizeImage = 0;
};

// Turns camera frames into RGB pictures through libv4lconvert, which reads the formats webcams
// deliver (YUYV and the other 4:2:2 and 4:2:0 layouts, MJPEG and JPEG, Bayer patterns, vendors'
// compressed formats).
class FrameConverter {
public:
    // For the frames of the device on `fd`, whose fixes (a sensor mounted upside down) it applies.
    FrameConverter(V4l2Io& io, int fd);
    // For frames of no device: recorded ones.
    FrameConverter();
    ~FrameConverter();
    FrameConverter(const FrameConverter&) = delete;
    FrameConverter& operator=(const FrameConverter&) = delete;

    bool valid() const { return data_ != nullptr; }
    // The device format to ask for when RGB frames of about `wanted` are wanted (the device's own
    // format closest to it, which this converter reads).
    [[nodiscard]] Code chooseFormat(QSize wanted, FrameFormat& device);
    // One frame of `format` as an RGB picture of its size; `bytes` is what the device filled.
    [[nodiscard]] Code convert(const FrameFormat& format, const unsigned char* data, std::size_t bytes,
                               QImage& picture);
    // The library's words for the last failure.
    QString lastError() const { return lastError_; }

private:
    struct Device;
    Device* device_ = nullptr;
    v4lconvert_data* data_ = nullptr;
    QString lastError_;
};

}  // namespace ambrel::capture
