#include "stock/BatchJournal.h"

#include "platform/Application.h"

#include <QCryptographicHash>
#include <QFile>

namespace ambrel::stock {

namespace {

BatchJournal::Storage& storage() {
    static BatchJournal::Storage kept;
    return kept;
}

// A journal line is a line number: anything longer is not one of ours.
constexpr qint64 kLongestLine = 128;

}  // namespace

QString BatchJournal::path() { return platform::appPath(u"handheldbatch.journal"); }

void BatchJournal::setStorageForTests(Storage kept) { storage() = std::move(kept); }

BatchJournal::BatchJournal(const QString& kind, const QStringList& lines)
    : file_(storage() ? storage()() : std::make_unique<QFile>(path())) {
    QCryptographicHash digest(QCryptographicHash::Sha256);
    digest.addData(kind.toUtf8());
    for (const QString& line : lines) {
        digest.addData(QByteArrayView("\r"));
        digest.addData(line.toUtf8());
    }
    const QByteArray key = digest.result().toHex();
    if (file_->open(QIODevice::ReadOnly)) {
        if (file_->readLine(kLongestLine).trimmed() == key) {
            // A line cut short by a crash is no number and is not taken; no more lines than the batch has.
            for (qsizetype read = 0; read < lines.size() + 1 && !file_->atEnd(); ++read) {
                const QByteArray entry = file_->readLine(kLongestLine);
                bool number = false;
                const qsizetype line = entry.trimmed().toLongLong(&number);
                if (number && entry.endsWith('\n')) done_.insert(line);
            }
        }
        file_->close();
    } else if (const auto* file = qobject_cast<QFile*>(file_.get()); file == nullptr || file->exists()) {
        // A journal that is there and does not read would let the batch book its lines twice.
        fail(file_->errorString());
        return;
    }
    const QIODevice::OpenMode mode = done_.isEmpty() ? QIODevice::WriteOnly | QIODevice::Truncate : QIODevice::Append;
    if (!file_->open(mode)) {
        fail(file_->errorString());
        return;
    }
    written_ = true;
    if (done_.isEmpty()) status_ = append(key + '\n');
}

BatchJournal::~BatchJournal() = default;

void BatchJournal::fail(const QString& why) {
    status_ = platform::Status::failure(
        platform::Code::Unavailable,
        platform::withCause(QStringLiteral("The batch journal \"%1\" cannot be written.").arg(path()), why));
    file_->close();
}

platform::Status BatchJournal::append(const QByteArray& bytes) {
    auto* file = qobject_cast<QFileDevice*>(file_.get());
    if (file_->write(bytes) == bytes.size() && (file == nullptr || file->flush())) return platform::Status::success();
    const QString why = file_->errorString();
    fail(why);
    return status_;
}

platform::Status BatchJournal::mark(qsizetype line) {
    done_.insert(line);
    if (!status_) return status_;
    return append(QByteArray::number(line) + '\n');
}

platform::Status BatchJournal::finish() {
    file_->close();
    auto* file = qobject_cast<QFile*>(file_.get());
    // What this batch never wrote is not its journal to remove.
    if (!written_ || file == nullptr || !file->exists() || file->remove()) return platform::Status::success();
    return platform::Status::failure(
        platform::withCause(QStringLiteral("The batch journal \"%1\" could not be removed: the same scans booked "
                                           "again would be taken for booked already. Remove the file before that.")
                                .arg(path()),
                            file->errorString()));
}

}  // namespace ambrel::stock
