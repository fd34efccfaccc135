#include "sharing/FileChunks.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace ambrel::sharing {

namespace {

QString systemWords(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

bool sameTime(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

}  // namespace

platform::Status FileChunks::open(const QString& path) {
    release();
    path_ = QFile::encodeName(path);
    descriptor_ = ::open(path_.constData(), O_RDONLY | O_CLOEXEC);
    struct stat status {};
    if (descriptor_ < 0 || ::fstat(descriptor_, &status) != 0) {
        const int error = errno;
        release();
        return platform::Status::failure(
            error == ENOENT || error == ENOTDIR ? platform::Code::NotFound : platform::Code::Unavailable,
            systemWords(error));
    }
    device_ = status.st_dev;
    inode_ = status.st_ino;
    changed_ = status.st_ctim;
    size_ = status.st_size;
    offset_ = 0;
    return platform::Status::success();
}

platform::Result<QByteArray> FileChunks::next(qint64 bytes) {
    if (descriptor_ < 0) {
        descriptor_ = ::open(path_.constData(), O_RDONLY | O_CLOEXEC);
        if (descriptor_ < 0) {
            const int error = errno;
            release();
            return platform::Result<QByteArray>::failure(systemWords(error));
        }
    }
    QByteArray chunk(qsizetype(std::min(bytes, size_ - offset_)), Qt::Uninitialized);
    qsizetype got = 0;
    while (got < chunk.size()) {
        const ssize_t read = ::pread(descriptor_, chunk.data() + got, size_t(chunk.size() - got), offset_ + got);
        if (read < 0 && errno == EINTR) continue;
        if (read < 0) return platform::Result<QByteArray>::failure(systemWords(errno));
        if (read == 0) return platform::Result<QByteArray>::failure(QStringLiteral("it has become shorter"));
        got += read;
    }
    // Looked at after the read, so that bytes written in place meanwhile are caught with the rest.
    struct stat status {};
    if (::fstat(descriptor_, &status) != 0) return platform::Result<QByteArray>::failure(systemWords(errno));
    if (status.st_dev != device_ || status.st_ino != inode_) {
        release();
        return platform::Result<QByteArray>::failure(QStringLiteral("another file has taken its place"));
    }
    if (!sameTime(status.st_ctim, changed_) || status.st_size != size_) {
        release();
        return platform::Result<QByteArray>::failure(QStringLiteral("it has been changed"));
    }
    offset_ += got;
    return chunk;
}

void FileChunks::release() {
    if (descriptor_ >= 0) ::close(descriptor_);
    descriptor_ = -1;
}

}  // namespace ambrel::sharing
