#pragma once

#include "platform/Result.h"

#include <QIODevice>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace ambrel::stock {

// The lines of a handheld batch that are booked, kept beside the program while the batch runs, so
// that the same batch run again after a failure books only what is left. A batch is known by a
// digest of its lines and options; a batch that ran to its end leaves no journal. A journal that
// cannot be read or written says why: the batch then runs without that protection only when its
// caller agrees.
class BatchJournal {
public:
    // Takes up the journal of the same batch, or starts a new one.
    BatchJournal(const QString& kind, const QStringList& lines);
    ~BatchJournal();
    BatchJournal(const BatchJournal&) = delete;
    BatchJournal& operator=(const BatchJournal&) = delete;

    // Whether the journal keeps what is booked; the cause when it cannot.
    const platform::Status& status() const { return status_; }
    bool done(qsizetype line) const { return done_.contains(line); }
    // Noted at once (written and flushed), right after the line's booking was written; a journal
    // that cannot note it says why, and notes nothing more.
    [[nodiscard]] platform::Status mark(qsizetype line);
    // The batch ran to its end: nothing is left to recognise. A journal that stays would take the
    // same scans booked again for booked already: that is said.
    [[nodiscard]] platform::Status finish();

    static QString path();
    // Where the journal is kept: the file at path(), or for tests a device that fails on purpose
    // (nullptr puts the file back).
    using Storage = std::function<std::unique_ptr<QIODevice>()>;
    static void setStorageForTests(Storage storage);

private:
    // Writes the bytes through to the storage; the cause when they do not get there.
    platform::Status append(const QByteArray& bytes);
    void fail(const QString& why);

    std::unique_ptr<QIODevice> file_;
    bool written_ = false;  // opened for writing: the journal is this batch's
    QSet<qsizetype> done_;
    platform::Status status_ = platform::Status::success();
};

}  // namespace ambrel::stock
