/*
 * Replaces a file as a whole through QSaveFile: open() starts the temporary file, the write calls
 * add to it, and commit() puts it in the target's place. The first write failure is kept in
 * failure_, which turns later writes into no-ops and makes commit() discard everything. Once
 * open() has returned, a non-null file_ means that a write is in progress.
 */
#include "platform/AtomicWriter.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace ambrel::platform {

namespace {

std::optional<qint64>& failAfter() {
    static std::optional<qint64> bytes;
    return bytes;
}

}  // namespace

AtomicWriter::AtomicWriter(QString path) : path_(std::move(path)) {}

AtomicWriter::~AtomicWriter() { cancel(); }

void AtomicWriter::setFailAfterBytesForTests(std::optional<qint64> bytes) { failAfter() = bytes; }

Status AtomicWriter::open() {
    written_ = 0;
    failure_.clear();
    file_ = std::make_unique<QSaveFile>(path_);
    // Never fall back to writing the target in place: that is what this writer exists to avoid.
    file_->setDirectWriteFallback(false);
    if (!file_->open(QIODevice::WriteOnly)) {
        // The text is copied before reset() destroys the object that holds it.
        QString reason = file_->errorString();
        file_.reset();
        return Status::failure(reason);
    }
    return Status::success();
}

void AtomicWriter::write(const QByteArray& bytes) {
    if (!file_ || !failure_.isEmpty()) return;
    // A write that just reaches the limit passes. With a limit of 10 and 8 bytes written, 5 more
    // bytes put 2 into the file, set written_ to 10 and fail.
    if (failAfter() && written_ + bytes.size() > *failAfter()) {
        const qint64 room = *failAfter() - written_;
        if (room > 0) file_->write(bytes.constData(), room);
        written_ = *failAfter();
        failure_ = QStringLiteral("Write error: the device failed");
        return;
    }
    if (file_->write(bytes) != bytes.size()) {
        failure_ = file_->errorString();
        return;
    }
    written_ += bytes.size();
}

void AtomicWriter::writeText(const QString& text) { write(text.toUtf8()); }

Status AtomicWriter::commit() {
    // failure_ outlives the cancel below, so a second commit() after a failed write gives the same
    // reason again.
    if (!file_) return Status::failure(failure_.isEmpty() ? QStringLiteral("The file is not open") : failure_);
    if (!failure_.isEmpty()) {
        cancel();
        return Status::failure(failure_);
    }
    if (!file_->commit()) {
        QString reason = file_->errorString();
        file_.reset();
        return Status::failure(reason);
    }
    file_.reset();
    return Status::success();
}

void AtomicWriter::cancel() {
    // After a commit() file_ is null, so the destructor's cancel leaves the new file alone.
    if (file_) {
        file_->cancelWriting();
        file_->commit();  // with writing cancelled this only removes the temporary file
        file_.reset();
    }
}

Status AtomicWriter::writeFile(const QString& path, const QByteArray& bytes) {
    AtomicWriter writer(path);
    if (Status opened = writer.open(); !opened) return opened;
    writer.write(bytes);
    return writer.commit();
}

}  // namespace ambrel::platform
