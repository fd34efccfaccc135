/*
 * Turns camera or recorded frames into pictures through libv4lconvert, which puts its questions
 * about the device to the callback in Device. chooseFormat() finds the device format to request,
 * and convert() then takes each frame in the format the caller passes. Both return kBadValue when
 * the library's converter could not be created; when a library call fails, they keep its message
 * for lastError() and derive the code from errno.
 */
#include "capture/FrameConverter.h"

#include "capture/V4l2Io.h"

#include <libv4l-plugin.h>
#include <libv4lconvert.h>
#include <linux/videodev2.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace ambrel::capture {

// What the converter asks the device: the device's own answers, or for recorded frames the answers
// of a capture device that offers nothing further.
struct FrameConverter::Device {
    // Borrowed, and null for recorded frames; it must outlive the converter when set.
    V4l2Io* io = nullptr;

    static int ioctl(void* self, int fd, unsigned long request, void* argument) {
        auto* device = static_cast<Device*>(self);
        if (device->io != nullptr) {
            const int result = device->io->ioctl(fd, request, argument);
            if (result == 0) return 0;
            // A non-zero result is taken as a negated error number and put into the C convention
            // the library expects: -EBUSY becomes errno EBUSY and a return of -1.
            errno = -result;
            return -1;
        }
        if (request == VIDIOC_QUERYCAP) {
            auto* capability = static_cast<v4l2_capability*>(argument);
            *capability = {};
            // The structure was zeroed above, so leaving out the last byte keeps the name
            // terminated.
            std::strncpy(reinterpret_cast<char*>(capability->driver), "recorded", sizeof capability->driver - 1);
            capability->capabilities = V4L2_CAP_VIDEO_CAPTURE | V4L2_CAP_STREAMING;
            return 0;
        }
        // EINVAL is also how V4L2 ends an enumeration, so the library finds no formats or controls
        // to list.
        errno = EINVAL;
        return -1;
    }
    static constexpr libv4l_dev_ops kOps = {.ioctl = &Device::ioctl};
};

FrameConverter::FrameConverter(V4l2Io& io, int fd) : device_(new Device{&io}) {
    data_ = v4lconvert_create_with_dev_ops(fd, device_, &Device::kOps);
}

FrameConverter::FrameConverter() : device_(new Device{}) {
    data_ = v4lconvert_create_with_dev_ops(-1, device_, &Device::kOps);
}

FrameConverter::~FrameConverter() {
    // The library's data refers to device_, so it goes first.
    if (data_ != nullptr) v4lconvert_destroy(data_);
    delete device_;
}

Code FrameConverter::chooseFormat(QSize wanted, FrameFormat& device) {
    if (data_ == nullptr) return kBadValue;
    v4l2_format rgb{}, source{};
    rgb.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    rgb.fmt.pix.pixelformat = V4L2_PIX_FMT_RGB24;
    rgb.fmt.pix.width = static_cast<std::uint32_t>(wanted.width());
    rgb.fmt.pix.height = static_cast<std::uint32_t>(wanted.height());
    rgb.fmt.pix.field = V4L2_FIELD_ANY;
    // `rgb` carries the request in, and `source` receives the device format to convert from.
    // `device` is written only on success, and its size may differ from `wanted`.
    if (v4lconvert_try_format(data_, &rgb, &source) != 0) {
        lastError_ = QString::fromLocal8Bit(v4lconvert_get_error_message(data_));
        return fromErrno(errno);
    }
    device = {.pixelFormat = source.fmt.pix.pixelformat,
              .width = static_cast<int>(source.fmt.pix.width),
              .height = static_cast<int>(source.fmt.pix.height),
              .bytesPerLine = static_cast<int>(source.fmt.pix.bytesperline),
              .sizeImage = source.fmt.pix.sizeimage};
    return kOk;
}

Code FrameConverter::convert(const FrameFormat& format, const unsigned char* data, std::size_t bytes, QImage& picture) {
    if (data_ == nullptr || format.width <= 0 || format.height <= 0 || data == nullptr) return kBadValue;
    v4l2_format source{}, rgb{};
    source.type = rgb.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    source.fmt.pix.pixelformat = format.pixelFormat;
    source.fmt.pix.width = rgb.fmt.pix.width = static_cast<std::uint32_t>(format.width);
    source.fmt.pix.height = rgb.fmt.pix.height = static_cast<std::uint32_t>(format.height);
    source.fmt.pix.bytesperline = static_cast<std::uint32_t>(format.bytesPerLine);
    // The length of this frame, not format.sizeImage, since compressed frames vary in length.
    source.fmt.pix.sizeimage = static_cast<std::uint32_t>(bytes);
    source.fmt.pix.field = rgb.fmt.pix.field = V4L2_FIELD_NONE;
    rgb.fmt.pix.pixelformat = V4L2_PIX_FMT_RGB24;
    // Rows are packed without padding: 640 by 480 needs 1920 bytes a line and 921600 in all.
    rgb.fmt.pix.bytesperline = static_cast<std::uint32_t>(format.width) * 3;
    rgb.fmt.pix.sizeimage = rgb.fmt.pix.bytesperline * static_cast<std::uint32_t>(format.height);
    std::vector<unsigned char> pixels(rgb.fmt.pix.sizeimage);
    const int written = v4lconvert_convert(data_, &source, &rgb, const_cast<unsigned char*>(data),
                                           static_cast<int>(bytes), pixels.data(), static_cast<int>(pixels.size()));
    if (written < 0) {
        lastError_ = QString::fromLocal8Bit(v4lconvert_get_error_message(data_));
        return fromErrno(errno);
    }
    // The inner QImage only borrows `pixels`, which ends with this function; converting to RGB32
    // gives the picture memory of its own. The line length is passed because QImage otherwise
    // assumes rows aligned to 4 bytes, which 322 pixels (966 bytes) would not meet.
    picture = QImage(pixels.data(), format.width, format.height, format.width * 3, QImage::Format_RGB888)
                  .convertToFormat(QImage::Format_RGB32);
    return picture.isNull() ? kBadValue : kOk;
}

}  // namespace ambrel::capture
