#include "ui/settings/FolderTree.h"

#include "platform/AtomicWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QUuid>

#include <tuple>

namespace ambrel::ui::folders {

namespace {

using platform::Status;

constexpr qint64 kChunk = 64 * 1024;

// Collects the failures of a walk, so that one failed entry does not stop the others.
class Failures {
public:
    void add(const Status& status) {
        if (!status.ok()) reasons_ << status.reason();
    }
    void add(const QString& reason) { reasons_ << reason; }
    // An entry left out on purpose: the walk still succeeds, and says so.
    void skip(const QString& path) { skipped_ << path; }
    Status status() const {
        Status status = reasons_.isEmpty() ? Status::success() : Status::failure(reasons_.join(QStringLiteral("; ")));
        for (const QString& path : skipped_)
            status.note(QStringLiteral("%1 was not copied: it is neither a file nor a folder").arg(path));
        return status;
    }

private:
    QStringList reasons_;
    QStringList skipped_;
};

// The entries of a folder as they are now, links and hidden entries included; a walk takes this
// list once, so that what it adds on the way is not walked again.
QFileInfoList entriesOf(const QString& folder) {
    return QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                                      QDir::Name);
}

Status makeFolder(const QString& folder) {
    if (QFileInfo(folder).isDir() || QDir().mkpath(folder)) return Status::success();
    return Status::failure(QStringLiteral("the folder %1 cannot be made").arg(folder));
}

// The walk of a copy: the canonical paths of the folders it is inside, so that a link back up the
// tree ends there, and the destination's, so that a tree copied into itself is not copied again.
struct CopyWalk {
    QStringList inside;
    QString destination;
};

Status copyTree(const QString& source, const QString& destination, CopyWalk& walk) {
    if (!QFileInfo(source).isDir()) return Status::success();
    const QString canonical = QFileInfo(source).canonicalFilePath();
    if (walk.inside.contains(canonical)) return Status::success();
    const QFileInfoList entries = entriesOf(source);
    if (Status made = makeFolder(destination); !made) return made;
    if (walk.destination.isEmpty()) walk.destination = QFileInfo(destination).canonicalFilePath();
    walk.inside << canonical;
    Failures failures;
    for (const QFileInfo& entry : entries) {
        const QString target = QDir(destination).filePath(entry.fileName());
        if (entry.isDir()) {
            if (entry.canonicalFilePath() == walk.destination) continue;
            failures.add(copyTree(entry.filePath(), target, walk));
        } else if (entry.isFile()) {
            failures.add(replaceWithCopy(entry.filePath(), target));
        } else if (entry.exists()) {
            // A pipe or a device would block the copy or never end it.
            failures.skip(entry.filePath());
        } else {
            failures.add(QStringLiteral("%1 leads nowhere").arg(entry.filePath()));
        }
    }
    walk.inside.removeLast();
    return failures.status();
}

Status removeEntry(const QFileInfo& entry) {
    const bool removed =
        entry.isDir() && !entry.isSymLink() ? QDir().rmdir(entry.filePath()) : QFile::remove(entry.filePath());
    return removed ? Status::success() : Status::failure(QStringLiteral("%1 cannot be removed").arg(entry.filePath()));
}

// A name beside target that nothing else uses.
QString besideName(const QString& target, const QString& what) {
    const QFileInfo info(target);
    return info.dir().filePath(
        QStringLiteral(".%1.%2-%3").arg(info.fileName(), what, QUuid::createUuid().toString(QUuid::WithoutBraces)));
}

}  // namespace

Status copyfolder(const QString& source, const QString& destination) {
    CopyWalk walk;
    return copyTree(source, destination, walk);
}

Status copyfolder3(const QString& source, const QString& destination) { return copyfolder(source, destination); }

Status deletefolder(const QString& folder) {
    const QFileInfo info(folder);
    if (!info.isDir()) return Status::success();
    if (info.isSymLink()) return removeEntry(info);
    Failures failures;
    for (const QFileInfo& entry : entriesOf(folder)) {
        failures.add(entry.isDir() && !entry.isSymLink() ? deletefolder(entry.filePath()) : removeEntry(entry));
    }
    failures.add(removeEntry(QFileInfo(folder)));
    return failures.status();
}

Status movefolder(const QString& source, const QString& destination) {
    const QFileInfo info(source);
    if (!info.isDir()) return Status::success();
    if (Status made = makeFolder(destination); !made) return made;
    Failures failures;
    for (const QFileInfo& entry : entriesOf(source)) {
        const QString target = QDir(destination).filePath(entry.fileName());
        if (entry.isDir() && !entry.isSymLink()) {
            failures.add(movefolder(entry.filePath(), target));
            continue;
        }
        // A link is copied as what it points to; the entry goes only once its copy is whole.
        const Status copied =
            entry.isDir() ? copyfolder(entry.filePath(), target) : replaceWithCopy(entry.filePath(), target);
        failures.add(copied.ok() ? removeEntry(entry) : copied);
    }
    failures.add(removeEntry(info));
    return failures.status();
}

Status replaceWithCopy(const QString& source, const QString& target) {
    if (QFileInfo(source).exists() && !QFileInfo(source).isFile())
        return Status::failure(QStringLiteral("%1 is not a file").arg(source));
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        return Status::failure(QStringLiteral("%1 cannot be read: %2").arg(source, in.errorString()));
    }
    platform::AtomicWriter out(target);
    if (Status opened = out.open(); !opened) return opened;
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(kChunk);
        if (chunk.isEmpty() && in.error() != QFileDevice::NoError) {
            out.cancel();
            return Status::failure(QStringLiteral("%1 cannot be read: %2").arg(source, in.errorString()));
        }
        out.write(chunk);
    }
    return out.commit();
}

Status replaceFolderWithCopy(const QString& source, const QString& target) {
    const QString fresh = besideName(target, QStringLiteral("new"));
    // The half-made copy is tidied away as far as it goes; the failure that counts is the copy's.
    Status copied = copyfolder(source, fresh);
    if (!copied) {
        std::ignore = deletefolder(fresh);
        return copied;
    }
    const bool hadTarget = QFileInfo::exists(target);
    const QString old = besideName(target, QStringLiteral("old"));
    if (hadTarget && !QDir().rename(target, old)) {
        std::ignore = deletefolder(fresh);
        return Status::failure(QStringLiteral("%1 cannot be replaced").arg(target));
    }
    if (!QDir().rename(fresh, target)) {
        if (hadTarget) QDir().rename(old, target);
        std::ignore = deletefolder(fresh);
        return Status::failure(QStringLiteral("%1 cannot be replaced").arg(target));
    }
    // The old tree is no longer in use; a part of it that stays behind harms nothing.
    if (hadTarget) std::ignore = deletefolder(old);
    return copied;
}

}  // namespace ambrel::ui::folders
