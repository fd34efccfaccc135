#include "labels/ShippedLayouts.h"

#include "platform/Application.h"
#include "platform/Files.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include <algorithm>

namespace ambrel::parselabels {

namespace {

QString sha256(const QByteArray& bytes) {
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

// The start's work on one layout of this version.
class ShippedLayout {
public:
    ShippedLayout(const ShippedLayouts& layouts, LayoutRecord& record, QString path, QByteArray bytes)
        : layouts_(layouts), record_(record), path_(std::move(path)), bytes_(std::move(bytes)), hash_(sha256(bytes_)) {}

    // Whether it was put beside the operator's own; what could not be done is noted in `told`.
    bool update(platform::Status& told) {
        const QString target = QDir(layouts_.folder).filePath(path_);
        if (!QFileInfo(target).isFile()) return false;
        const platform::Result<QByteArray> held = platform::readBinaryFile(target);
        if (!held) return notUpdated(told, held.status());
        const QString heldHash = sha256(*held);
        const QString recorded = record_.contains(path_) ? record_.at(path_) : QString();
        record_[path_] = hash_;
        // This version's, or the operator's change of it.
        if (heldHash == hash_ || recorded == hash_) return false;
        if (shipped(heldHash)) {
            if (const platform::Status written = platform::writeBinaryFile(target, bytes_); !written) {
                restore(recorded);
                return notUpdated(told, written);
            }
            platform::logNote(u"Layouts", QStringLiteral("the layout %1 was brought up to date").arg(path_));
            return false;
        }
        // The operator's own from the start, or changed from this version's, which no version before
        // it shipped otherwise.
        if (recorded.isEmpty() && (layouts_.newFolder || onlyVersion())) return false;
        return putBeside(told, recorded);
    }

private:
    bool shipped(const QString& hash) const {
        return std::any_of(
            layouts_.versions.begin(), layouts_.versions.end(),
            [&](const ShippedLayoutVersion& version) { return version.path == path_ && version.sha256 == hash; });
    }
    bool onlyVersion() const {
        return std::none_of(
            layouts_.versions.begin(), layouts_.versions.end(),
            [&](const ShippedLayoutVersion& version) { return version.path == path_ && version.sha256 != hash_; });
    }

    bool putBeside(platform::Status& told, const QString& recorded) {
        const QString beside = QDir(layouts_.folder).filePath(besideName(path_));
        if (QFileInfo::exists(beside)) {
            const platform::Result<QByteArray> there = platform::readBinaryFile(beside);
            if (!there) return notUpdated(told, there.status());
            // The operator's own under that name is theirs too.
            if (!shipped(sha256(*there))) return false;
        }
        if (const platform::Status written = platform::writeBinaryFile(beside, bytes_); !written) {
            restore(recorded);
            return notUpdated(told, written);
        }
        return true;
    }

    // What the record held before a change that failed.
    void restore(const QString& recorded) {
        if (recorded.isEmpty()) {
            record_.erase(path_);
        } else {
            record_[path_] = recorded;
        }
    }

    bool notUpdated(platform::Status& told, const platform::Status& why) const {
        told.note(platform::withCause(
            QStringLiteral("The layout \"%1\" that comes with Ambrel could not be brought up to date.").arg(path_),
            why.reason()));
        return false;
    }

    const ShippedLayouts& layouts_;
    LayoutRecord& record_;
    const QString path_;
    const QByteArray bytes_;
    const QString hash_;
};

}  // namespace

QString shippedLayoutsFolder() { return QStringLiteral(":/shipped/LabelTemplates"); }

QString besideName(const QString& path) { return path + QStringLiteral(" (as shipped)"); }

LayoutRecord readLayoutRecord(const QByteArray& bytes) {
    LayoutRecord record;
    for (const QByteArray& line : bytes.split('\n')) {
        const qsizetype blank = line.indexOf(' ');
        if (blank <= 0 || blank == line.size() - 1) continue;
        record[QString::fromUtf8(line.mid(blank + 1))] = QString::fromUtf8(line.left(blank));
    }
    return record;
}

QByteArray layoutRecordBytes(const LayoutRecord& record) {
    QByteArray bytes;
    for (const auto& [path, hash] : record) bytes += hash.toUtf8() + ' ' + path.toUtf8() + '\n';
    return bytes;
}

platform::Status updateShippedLayouts(const ShippedLayouts& layouts) {
    const platform::Result<QByteArray> kept = platform::readBinaryFile(layouts.record);
    const LayoutRecord before = kept ? readLayoutRecord(*kept) : LayoutRecord();
    LayoutRecord record = before;
    platform::Status told = platform::Status::success();
    const QDir shipped(layouts.shipped);
    QStringList paths;
    QDirIterator files(layouts.shipped, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) paths << shipped.relativeFilePath(files.next());
    paths.sort();
    QStringList beside;
    for (const QString& path : paths) {
        const platform::Result<QByteArray> bytes = platform::readBinaryFile(shipped.filePath(path));
        if (bytes && ShippedLayout(layouts, record, path, *bytes).update(told)) beside << path;
    }
    if (record != before) {
        if (const platform::Status written = platform::writeBinaryFile(layouts.record, layoutRecordBytes(record));
            !written) {
            told.note(platform::withCause(
                QStringLiteral("Ambrel could not note which of its layouts the folder holds; it may tell of them "
                               "again."),
                written.reason()));
        }
    }
    if (beside.isEmpty()) return told;
    QStringList lines;
    for (const QString& path : beside) {
        lines << QStringLiteral("\"%1\": yours is kept as it is, and the new one is beside it as \"%2\".")
                     .arg(path, besideName(path));
    }
    return platform::Status::success()
        .note(QStringLiteral("Layouts that come with Ambrel are new in this version, and yours were changed:\n") +
              lines.join(u'\n'))
        .note(told);
}

}  // namespace ambrel::parselabels
