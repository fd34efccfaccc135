/*
 * Turns the results of the libv4l2 calls into plain return values, a negated errno or a null
 * pointer, so that callers need not read errno themselves.
 */
#include "capture/V4l2Io.h"

#include <libv4l2.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>
#include <cerrno>

namespace ambrel::capture {

V4l2Io::~V4l2Io() = default;

int SystemV4l2Io::open(const QString& path) {
    // Non-blocking: reading a frame never waits for the camera; the poll timer comes back.
    const int fd = ::open(path.toLocal8Bit().constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return -errno;
    if (v4l2_fd_open(fd, V4L2_DISABLE_CONVERSION) < 0) {
        // Closing the descriptor may overwrite errno, so the number is saved first; libv4l2 did
        // not take the descriptor, hence the plain close.
        const int error = errno;
        ::close(fd);
        return -error;
    }
    return fd;
}

void SystemV4l2Io::close(int fd) { v4l2_close(fd); }

int SystemV4l2Io::ioctl(int fd, unsigned long request, void* argument) {
    int result = 0;
    // A signal can interrupt the call, so it is repeated and EINTR does not reach the caller.
    do {
        result = v4l2_ioctl(fd, request, argument);
    } while (result < 0 && errno == EINTR);
    return result < 0 ? -errno : 0;
}

void* SystemV4l2Io::map(int fd, std::size_t length, off_t offset) {
    void* start = v4l2_mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_SHARED, fd, offset);
    return start == MAP_FAILED ? nullptr : start;
}

void SystemV4l2Io::unmap(void* start, std::size_t length) { v4l2_munmap(start, length); }

}  // namespace ambrel::capture
