/*
 * Carries the reader exchanges over a terminal device opened without blocking. Incoming bytes are
 * drained from the descriptor into a buffer, from which the reading calls are served. Waiting,
 * readAll() and clear() fill that buffer; peek(), bytesAvailable() and read() see only what is
 * already in it, so a caller has to wait first.
 */
#include "handheld/support/PtyLine.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace ambrel::testing {

PtyLine::~PtyLine() { close(); }

platform::Status PtyLine::open(const QString& name, const handheld::LineSettings& lineSettings) {
    close();
    fd_ = ::open(name.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (fd_ < 0) return platform::Status::failure(QString::fromLocal8Bit(strerror(errno)));
    termios raw{};
    tcgetattr(fd_, &raw);
    // Raw mode keeps the terminal from echoing, translating CR or holding bytes back until a line
    // ends, any of which would spoil the protocol.
    cfmakeraw(&raw);
    tcsetattr(fd_, TCSANOW, &raw);
    settings = lineSettings;
    port = name;
    return platform::Status::success();
}

void PtyLine::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    buffer_.clear();
}

platform::Status PtyLine::write(const QByteArray& bytes) {
    const auto refused = [](int error) { return platform::Status::failure(QString::fromLocal8Bit(strerror(error))); };
    if (refuseWrites != 0) return refused(refuseWrites);
    if (fd_ < 0) return refused(EBADF);
    // A partly written command counts as refused too.
    if (::write(fd_, bytes.constData(), static_cast<size_t>(bytes.size())) != bytes.size()) return refused(errno);
    return platform::Status::success();
}

void PtyLine::waitForBytesWritten(int) {
    if (fd_ >= 0) tcdrain(fd_);
}

void PtyLine::take() {
    char chunk[4096];
    for (;;) {
        // With O_NONBLOCK an empty line gives -1 instead of blocking, which ends the loop.
        const ssize_t n = fd_ >= 0 ? ::read(fd_, chunk, sizeof chunk) : -1;
        if (n <= 0) return;
        buffer_.append(chunk, n);
    }
}

void PtyLine::waitForReadyRead(int milliseconds) {
    if (fd_ < 0) return;
    pollfd fd{fd_, POLLIN, 0};
    poll(&fd, 1, milliseconds);
    take();
}

QByteArray PtyLine::readAll() {
    take();
    return std::exchange(buffer_, {});
}

QByteArray PtyLine::read(qint64 count) {
    const QByteArray part = buffer_.left(count);
    buffer_.remove(0, part.size());
    return part;
}

void PtyLine::clear() {
    // Drops what has already arrived as well as what the terminal still queues.
    take();
    buffer_.clear();
    if (fd_ >= 0) tcflush(fd_, TCIOFLUSH);
}

}  // namespace ambrel::testing
