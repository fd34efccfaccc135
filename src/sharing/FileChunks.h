#pragma once

#include "platform/Result.h"

#include <QByteArray>
#include <QString>

#include <sys/types.h>
#include <time.h>

namespace ambrel::sharing {

// A file sent in chunks with no descriptor held between two runs of them, so that a client that
// takes its answer slowly holds its socket and nothing more: the file is held open from open() or
// the first chunk of a run to release(), and opened again where the last chunk ended at the next
// run. A file that another has taken the place of meanwhile, or that has been changed (its change
// time or size are not what they were, as when it is rewritten in place), ends the answer rather
// than mixing two files' bytes.
class FileChunks {
public:
    FileChunks() = default;
    ~FileChunks() { release(); }
    FileChunks(const FileChunks&) = delete;
    FileChunks& operator=(const FileChunks&) = delete;

    // The file as it is now, held open. Code NotFound when it is not there (any more); otherwise the
    // system's words for why it cannot be opened now (no descriptor free, say).
    platform::Status open(const QString& path);
    bool atEnd() const { return offset_ >= size_; }
    qint64 size() const { return size_; }
    // From the start again, as long as it is the same file.
    void rewind() { offset_ = 0; }
    // The next chunk of at most `bytes`, or why the file cannot go on.
    platform::Result<QByteArray> next(qint64 bytes);
    // Lets the descriptor go until the next chunk.
    void release();

private:
    QByteArray path_;
    int descriptor_ = -1;
    dev_t device_ = 0;
    ino_t inode_ = 0;
    timespec changed_{};
    qint64 size_ = 0;
    qint64 offset_ = 0;
};

}  // namespace ambrel::sharing
