/*
 * Brings a folder of layouts level with the ones that come with the program, while keeping what
 * the operator changed. updateShippedLayouts loads a record of hashes by path and runs a
 * ShippedLayout over each shipped file it can read. That object weighs the shipped hash, the hash
 * on disk and the recorded one, then leaves, replaces or adds the layout or puts a copy beside it.
 * The objects share one record in memory, written once after the loop if it changed.
 * removedLayoutAdvice reads the same record to tell how a missing layout can be had back.
 */
#include "labels/ShippedLayouts.h"

#include "platform/Application.h"
#include "platform/Files.h"
#include "prefs/PrefsFolder.h"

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

// A line of the record: "sha256 path".
struct RecordEntry {
    QString hash;
    QString path;
};
// Nothing for a line that is no such pair.
std::optional<RecordEntry> recordEntry(const QByteArray& line) {
    // The first blank ends the hash, so a path may hold blanks itself: "ab12 Item List" gives
    // "ab12" and "Item List".
    const qsizetype blank = line.indexOf(' ');
    // Refuses a line without a blank (-1), with an empty hash (0) or with an empty path, and so
    // the empty piece after the record's last line break.
    if (blank <= 0 || blank == line.size() - 1) return std::nullopt;
    return RecordEntry{.hash = QString::fromUtf8(line.left(blank)), .path = QString::fromUtf8(line.mid(blank + 1))};
}

// What the start did with one layout that the operator hears of.
enum class Done { Nothing, PutBeside, PutIn };

// The start's work on one layout of this version.
class ShippedLayout {
public:
    // The hash is taken from bytes_, as the parameter has been moved from by then. This relies on
    // bytes_ being declared before hash_, since members are initialised in the order of their
    // declaration.
    ShippedLayout(const ShippedLayouts& layouts, LayoutRecord& record, QString path, QByteArray bytes)
        : layouts_(layouts), record_(record), path_(std::move(path)), bytes_(std::move(bytes)), hash_(sha256(bytes_)) {}

    // What could not be done is noted in `told`.
    Done update(platform::Status& told) {
        const QString target = QDir(layouts_.folder).filePath(path_);
        if (!QFileInfo::exists(target)) return putIn(told, target);
        if (!QFileInfo(target).isFile()) return Done::Nothing;
        const platform::Result<QByteArray> held = platform::readBinaryFile(target);
        // The record is still untouched here, so the next start tries this layout again.
        if (!held) return notUpdated(told, held.status());
        const QString heldHash = sha256(*held);
        // An empty string stands for a path the record does not name; recordEntry lets no empty
        // hash in.
        const QString recorded = record_.contains(path_) ? record_.at(path_) : QString();
        // Set before the outcome is known, so that leaving the operator's file alone also counts
        // as having dealt with this version. The next start then finds recorded equal to hash_ and
        // stays quiet. A failed write below puts the old value back.
        record_[path_] = hash_;
        // This version's, or the operator's change of it.
        if (heldHash == hash_ || recorded == hash_) return Done::Nothing;
        // The file on disk is an earlier version, byte for byte, so writing over it loses no work
        // of the operator's.
        if (shipped(heldHash)) {
            if (const platform::Status written = platform::writeBinaryFile(target, bytes_); !written) {
                restore(recorded);
                return notUpdated(told, written);
            }
            platform::logNote(u"Layouts", QStringLiteral("the layout %1 was brought up to date").arg(path_));
            return Done::Nothing;
        }
        // The operator's own from the start, or changed from this version's, which no version before
        // it shipped otherwise.
        if (recorded.isEmpty() && (layouts_.newFolder || onlyVersion())) return Done::Nothing;
        return putBeside(told, recorded);
    }

private:
    // A layout the folder never had from the program (a folder older than its layouts, or one set
    // up by hand) is put in; one that was offered and is gone, the operator took away.
    Done putIn(platform::Status& told, const QString& target) {
        // Any recorded hash counts, an older version's too, so a layout taken away stays away when
        // a new version of it ships.
        if (record_.contains(path_)) return Done::Nothing;
        // The path may name a subfolder, as "Popular Reports/User List" does, which has to exist
        // before the file can be written.
        const QString folder = QFileInfo(target).path();
        if (!QDir().mkpath(folder)) {
            return notUpdated(told, platform::Status::failure(QStringLiteral("Cannot create folder ") +
                                                              QDir::toNativeSeparators(folder)));
        }
        if (const platform::Status written = platform::writeBinaryFile(target, bytes_); !written) {
            return notUpdated(told, written);
        }
        // Recorded only once the file is written: an entry without a file would read as a layout
        // the operator removed.
        record_[path_] = hash_;
        platform::logNote(u"Layouts", QStringLiteral("the layout %1 was put in the folder").arg(path_));
        return Done::PutIn;
    }

    bool shipped(const QString& hash) const {
        return std::any_of(
            layouts_.versions.begin(), layouts_.versions.end(),
            [&](const ShippedLayoutVersion& version) { return version.path == path_ && version.sha256 == hash; });
    }
    // True as well when the list has no row at all for this path.
    bool onlyVersion() const {
        return std::none_of(
            layouts_.versions.begin(), layouts_.versions.end(),
            [&](const ShippedLayoutVersion& version) { return version.path == path_ && version.sha256 != hash_; });
    }

    Done putBeside(platform::Status& told, const QString& recorded) {
        const QString beside = QDir(layouts_.folder).filePath(besideName(path_));
        // An earlier shipped copy under this name may be written over; a file with other contents
        // stays, and nothing is reported.
        if (QFileInfo::exists(beside)) {
            const platform::Result<QByteArray> there = platform::readBinaryFile(beside);
            if (!there) return notUpdated(told, there.status());
            // The operator's own under that name is theirs too.
            if (!shipped(sha256(*there))) return Done::Nothing;
        }
        if (const platform::Status written = platform::writeBinaryFile(beside, bytes_); !written) {
            restore(recorded);
            return notUpdated(told, written);
        }
        return Done::PutBeside;
    }

    // What the record held before a change that failed.
    void restore(const QString& recorded) {
        // Erased rather than left empty, because putIn goes by whether the path is in the record
        // at all.
        if (recorded.isEmpty()) {
            record_.erase(path_);
        } else {
            record_[path_] = recorded;
        }
    }

    Done notUpdated(platform::Status& told, const platform::Status& why) const {
        // The trouble is gathered in `told` and the result is Nothing, so one layout's failure
        // does not stop the others.
        told.note(platform::withCause(
            QStringLiteral("The layout \"%1\" that comes with Ambrel could not be brought up to date.").arg(path_),
            why.reason()));
        return Done::Nothing;
    }

    const ShippedLayouts& layouts_;
    LayoutRecord& record_;
    const QString path_;
    const QByteArray bytes_;
    const QString hash_;
};

}  // namespace

QString shippedLayoutsFolder() { return QStringLiteral(":/shipped/LabelTemplates"); }

QString layoutRecordFile() { return init::preffile(QStringLiteral("AMlayouts.prf")); }

// The suffix goes on the whole path, so the copy lands in the same subfolder: "Popular
// Reports/User List" gives "Popular Reports/User List (as shipped)".
QString besideName(const QString& path) { return path + QStringLiteral(" (as shipped)"); }

// Lines that are no pair are dropped, and of two lines for one path the later one counts.
LayoutRecord readLayoutRecord(const QByteArray& bytes) {
    LayoutRecord record;
    for (const QByteArray& line : bytes.split('\n')) {
        if (const std::optional<RecordEntry> entry = recordEntry(line)) record[entry->path] = entry->hash;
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
    // A record that cannot be read counts as empty, so each layout is then treated as one never
    // offered before.
    const LayoutRecord before = kept ? readLayoutRecord(*kept) : LayoutRecord();
    LayoutRecord record = before;
    platform::Status told = platform::Status::success();
    const QDir shipped(layouts.shipped);
    QStringList paths;
    QDirIterator files(layouts.shipped, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) paths << shipped.relativeFilePath(files.next());
    // The iterator promises no order; sorting keeps the lists in the messages the same from run to
    // run.
    paths.sort();
    QStringList beside;
    QStringList putIn;
    for (const QString& path : paths) {
        const platform::Result<QByteArray> bytes = platform::readBinaryFile(shipped.filePath(path));
        if (!bytes) continue;
        switch (ShippedLayout(layouts, record, path, *bytes).update(told)) {
            case Done::PutBeside:
                beside << path;
                break;
            case Done::PutIn:
                putIn << path;
                break;
            case Done::Nothing:
                break;
        }
    }
    // The record began as a copy of the old one, so entries for paths that no longer ship are
    // carried along.
    if (record != before) {
        if (const platform::Status written = platform::writeBinaryFile(layouts.record, layoutRecordBytes(record));
            !written) {
            told.note(platform::withCause(
                QStringLiteral("Ambrel could not note which of its layouts the folder holds; it may tell of them "
                               "again."),
                written.reason()));
        }
    }
    platform::Status result = platform::Status::success();
    // A first start sets the folder up: nothing there yet is news.
    if (!putIn.isEmpty() && !layouts.newFolder) {
        QStringList lines;
        for (const QString& path : putIn) lines << u'"' + path + u'"';
        result.note(QStringLiteral("These layouts that come with Ambrel were not in the folder %1 and are there now "
                                   "(one you remove stays removed):\n")
                        .arg(QDir::toNativeSeparators(layouts.folder)) +
                    lines.join(u'\n'));
    }
    if (!beside.isEmpty()) {
        QStringList lines;
        for (const QString& path : beside) {
            lines << QStringLiteral("\"%1\": yours is kept as it is, and the new one is beside it as \"%2\".")
                         .arg(path, besideName(path));
        }
        result.note(QStringLiteral("Layouts that come with Ambrel are new in this version, and yours were changed:\n") +
                    lines.join(u'\n'));
    }
    return result.note(told);
}

std::optional<QString> removedLayoutAdvice(const QString& layoutsFolder, const QString& layout, const QString& record) {
    if (QFileInfo::exists(layout)) return std::nullopt;
    const QString path = QDir(layoutsFolder).relativeFilePath(layout);
    // A relative path that climbs out with "../", or stays absolute as on another Windows drive,
    // lies outside the layouts folder and gets no advice.
    if (path.startsWith(QStringLiteral("../")) || QDir::isAbsolutePath(path) ||
        !QFileInfo(QDir(shippedLayoutsFolder()).filePath(path)).isFile()) {
        return std::nullopt;
    }
    // Each line that names it, whole: a path may end another's ("Item List", "Popular Reports/Item
    // List"), and a record written by hand may name it twice.
    QStringList lines;
    // An unreadable record yields no lines, and so the same advice as one that does not name the
    // layout.
    const platform::Result<QByteArray> kept = platform::readBinaryFile(record);
    for (const QByteArray& line : kept ? kept->split('\n') : QList<QByteArray>()) {
        const std::optional<RecordEntry> entry = recordEntry(line);
        if (entry && entry->path == path) lines << u'"' + QString::fromUtf8(line) + u'"';
    }
    // A record that does not name it: the next start puts it back.
    if (lines.isEmpty())
        return QStringLiteral("\"%1\" comes with Ambrel: start Ambrel again to have it back.").arg(path);
    // The lines are quoted as they stand in the file, so the operator can find them. All four
    // texts go in with one arg call, which keeps a "%1" inside a path from being taken for a
    // marker.
    return QStringLiteral("\"%1\" comes with Ambrel: to have it back, take %2 %3 out of %4 and start Ambrel again.")
        .arg(path, lines.size() == 1 ? QStringLiteral("the line") : QStringLiteral("the lines"),
             lines.join(QStringLiteral(" and ")), QDir::toNativeSeparators(record));
}

}  // namespace ambrel::parselabels
