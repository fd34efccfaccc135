#pragma once

#include "platform/Result.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

class QSaveFile;

namespace ambrel::platform {

// The one writer of every file the program rewrites (settings, passwords, layouts, value lists,
// counters): the bytes go to a temporary file beside the target, which is renamed over the old
// file only when everything was written, so that a crash leaves the old or the new file, never
// half of one.
class AtomicWriter {
public:
    explicit AtomicWriter(QString path);
    ~AtomicWriter();  // without commit(), the old file stays and the temporary one goes
    AtomicWriter(const AtomicWriter&) = delete;
    AtomicWriter& operator=(const AtomicWriter&) = delete;

    Status open();
    void write(const QByteArray& bytes);  // failures are kept for commit()
    void writeText(const QString& text);  // UTF-8
    Status commit();
    void cancel();

    const QString& path() const { return path_; }

    // Writes the whole file in one go.
    static Status writeFile(const QString& path, const QByteArray& bytes);

    // Test seam: every writer fails once this many bytes have been written in one file (a device
    // that breaks in the middle of a write). nullopt switches it off.
    static void setFailAfterBytesForTests(std::optional<qint64> bytes);

private:
    QString path_;
    std::unique_ptr<QSaveFile> file_;
    qint64 written_ = 0;
    QString failure_;
};

}  // namespace ambrel::platform
