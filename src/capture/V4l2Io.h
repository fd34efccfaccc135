#pragma once

#include <QString>

#include <sys/types.h>
#include <cstddef>

namespace ambrel::capture {

// The system calls of the Video4Linux2 back end: the real ones go through libv4l2, which also
// applies the camera-specific fixes that it knows; tests put a device of their own in its place.
// Failures give the negative system error number.
class V4l2Io {
public:
    virtual ~V4l2Io();

    // A file descriptor, or a negative error number.
    virtual int open(const QString& path) = 0;
    virtual void close(int fd) = 0;
    // 0, or a negative error number.
    virtual int ioctl(int fd, unsigned long request, void* argument) = 0;
    // The mapped buffer, or nullptr.
    virtual void* map(int fd, std::size_t length, off_t offset) = 0;
    virtual void unmap(void* start, std::size_t length) = 0;
};

// The system's devices, through libv4l2 with its own format conversion switched off (frames are
// converted by FrameConverter, the same code that the tests run on recorded frames).
class SystemV4l2Io final : public V4l2Io {
public:
    int open(const QString& path) override;
    void close(int fd) override;
    int ioctl(int fd, unsigned long request, void* argument) override;
    void* map(int fd, std::size_t length, off_t offset) override;
    void unmap(void* start, std::size_t length) override;
};

}  // namespace ambrel::capture
