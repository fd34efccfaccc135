#include "app/ShippedLayouts.h"

#include "platform/Application.h"
#include "platform/Files.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include <algorithm>

namespace ambrel::app {

namespace {

QString sha256(const QByteArray& bytes) {
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

bool shippedOnce(std::span<const ShippedLayoutVersion> versions, const QString& path, const QString& hash) {
    return std::any_of(versions.begin(), versions.end(), [&](const ShippedLayoutVersion& version) {
        return version.path == path && version.sha256 == hash;
    });
}

// One layout of this version, and what the folder holds of it.
class ShippedLayout {
public:
    ShippedLayout(const ShippedLayouts& layouts, const QString& path, QByteArray bytes)
        : layouts_(layouts),
          path_(path),
          bytes_(std::move(bytes)),
          hash_(sha256(bytes_)),
          offeredLine_((hash_ + u' ' + path_).toUtf8()) {}

    // What became of it: nothing, brought up to date, or put beside the operator's own (the text
    // to tell).
    platform::Status update(QStringList& beside) {
        const QString target = QDir(layouts_.folder).filePath(path_);
        if (!QFileInfo(target).isFile()) return platform::Status::success();
        const platform::Result<QByteArray> held = platform::readBinaryFile(target);
        if (!held) return notUpdated(held.status());
        const QString heldHash = sha256(*held);
        if (heldHash == hash_) return platform::Status::success();
        if (shippedOnce(layouts_.versions, path_, heldHash)) {
            if (const platform::Status written = platform::writeBinaryFile(target, bytes_); !written) {
                return notUpdated(written);
            }
            platform::logNote(u"Layouts", QStringLiteral("the layout %1 was brought up to date").arg(path_));
            return platform::Status::success();
        }
        return putBeside(beside);
    }

private:
    platform::Status putBeside(QStringList& beside) {
        const QString besidePath = QDir(layouts_.folder).filePath(besideName(path_));
        if (QFileInfo::exists(besidePath)) {
            const platform::Result<QByteArray> there = platform::readBinaryFile(besidePath);
            if (!there) return notUpdated(there.status());
            // This version's is there already, or the operator's own under that name.
            const QString thereHash = sha256(*there);
            if (thereHash == hash_ || !shippedOnce(layouts_.versions, path_, thereHash)) {
                return platform::Status::success();
            }
        } else if (offered()) {
            return platform::Status::success();
        }
        if (const platform::Status written = platform::writeBinaryFile(besidePath, bytes_); !written) {
            return notUpdated(written);
        }
        beside << path_;
        if (offered()) return platform::Status::success();
        const platform::Result<QByteArray> record = platform::readBinaryFile(layouts_.offered);
        if (const platform::Status kept =
                platform::writeBinaryFile(layouts_.offered, (record ? *record : QByteArray()) + offeredLine_ + '\n');
            !kept) {
            return platform::Status::success().note(platform::withCause(
                QStringLiteral("Ambrel could not note that it put \"%1\" beside yours; it may do so again.")
                    .arg(besideName(path_)),
                kept.reason()));
        }
        return platform::Status::success();
    }

    bool offered() const {
        const platform::Result<QByteArray> record = platform::readBinaryFile(layouts_.offered);
        return record && record->split('\n').contains(offeredLine_);
    }

    platform::Status notUpdated(const platform::Status& why) const {
        return platform::Status::success().note(platform::withCause(
            QStringLiteral("The layout \"%1\" that comes with Ambrel could not be brought up to date.").arg(path_),
            why.reason()));
    }

    const ShippedLayouts& layouts_;
    const QString path_;
    const QByteArray bytes_;
    const QString hash_;
    const QByteArray offeredLine_;
};

}  // namespace

QString shippedLayoutsFolder() { return QStringLiteral(":/shipped/LabelTemplates"); }

QString besideName(const QString& path) { return path + QStringLiteral(" (as shipped)"); }

platform::Status updateShippedLayouts(const ShippedLayouts& layouts) {
    platform::Status told = platform::Status::success();
    QStringList beside;
    const QDir shipped(layouts.shipped);
    QDirIterator files(layouts.shipped, QDir::Files, QDirIterator::Subdirectories);
    QStringList paths;
    while (files.hasNext()) paths << shipped.relativeFilePath(files.next());
    paths.sort();
    for (const QString& path : paths) {
        const platform::Result<QByteArray> bytes = platform::readBinaryFile(shipped.filePath(path));
        if (!bytes) continue;
        told.note(ShippedLayout(layouts, path, *bytes).update(beside));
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

}  // namespace ambrel::app
