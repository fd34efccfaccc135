#include "data/dump/DatabaseBackup.h"

#include "core/Databaseutils.h"
#include "core/Init.h"
#include "data/BusyMessage.h"
#include "data/Connections.h"
#include "data/SqlDialect.h"
#include "platform/Application.h"
#include "platform/AtomicWriter.h"
#include "platform/Dates.h"
#include "platform/Files.h"
#include "platform/SqlDatabase.h"
#include "platform/Text.h"
#include "prefs/PrefsFolder.h"
#include "prefs/SettingsFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace ambrel::databaseutils {

namespace {

// How long the snapshot waits for a writer that is committing on another connection.
constexpr int kSnapshotBusyMilliseconds = 10000;

// How a copy ended: the ways it can fail each have the operator's message; the cause goes below it.
struct CopyOutcome {
    enum class Kind { Done, CannotCreate, Incomplete } kind = Kind::Done;
    QString cause;
};

CopyOutcome cannotCreate(QString cause) { return {CopyOutcome::Kind::CannotCreate, std::move(cause)}; }
CopyOutcome incompleteCopy(QString cause) { return {CopyOutcome::Kind::Incomplete, std::move(cause)}; }

bool holdsPath(const QString& name) { return name.contains(u'/') || name.contains(QDir::separator()); }

qsizetype entriesIn(const QString& folder) {
    return QDir(folder, QString(), QDir::NoSort, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)
        .count();
}

// A new, empty file beside the target for the copy to be made in; empty when none can be made.
QString newPartFile(const QString& target) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString name = target + QStringLiteral(".part") + QString::number(attempt);
        QFile part(name);
        if (part.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return name;
        if (!part.exists()) return {};  // the folder does not take new files
    }
    return {};
}

// A database copied by SQLite itself: the copy holds every committed transaction (also those still
// in a write-ahead log) and none that is under way, which a byte copy of a file being written
// cannot promise. It is made under another name and renamed into place when whole.
CopyOutcome snapshotDatabase(const QString& source, const QString& target) {
    const QString part = newPartFile(target);
    if (part.isEmpty()) return cannotCreate(QStringLiteral("No new file can be made in ") + QFileInfo(target).path());
    platform::SqlDatabaseOptions options = SqlDialect::of(platform::DatabaseBackend::Embedded).connectionOptions();
    options.file = source;
    options.busyTimeoutMilliseconds = kSnapshotBusyMilliseconds;
    options.otherFiles = true;
    platform::SqlDatabase db(std::move(options));
    // SQLite writes into the empty file itself.
    const bool copied = db.connect() && db.execute(QStringLiteral("VACUUM INTO ?"), {part});
    const QString why = db.errorMessage();
    db.close();
    if (copied && QFile::rename(part, target)) return {};
    QFile::remove(part);
    return incompleteCopy(copied ? QStringLiteral("The copy could not be renamed to ") + target : why);
}

CopyOutcome copyFile(const QString& source, const QString& target) {
    const auto bytes = platform::readBinaryFile(source);
    if (!bytes) return incompleteCopy(bytes.reason());
    platform::AtomicWriter writer(target);
    if (const platform::Status opened = writer.open(); !opened) return cannotCreate(opened.reason());
    writer.write(*bytes);
    if (const platform::Status written = writer.commit(); !written) return incompleteCopy(written.reason());
    return {};
}

}  // namespace

QString backupfolder() {
    const QString setting = init::prefsdictionary.text(QStringLiteral("backuplocation"));
    if (setting.isEmpty() || platform::sameText(setting, u"Backups")) return platform::appPath(u"backups");
    return platform::appPath(setting);
}

platform::Status dbbackup(const QString& name) { return backupCopy(name).status(); }

platform::Result<QString> backupCopy(const QString& name) {
    const auto incomplete = [&name](const QString& cause) {
        return platform::Status::failure(
            platform::withCause(QStringLiteral("Error - incomplete backup of ") + name, cause));
    };

    const QString folder = backupfolder();
    if (!QFileInfo(folder).isDir()) QDir().mkpath(folder);
    // The other back ends keep their databases themselves: nothing is copied, so nothing is missed.
    if (!backupCopiesFiles()) return QString();
    if (!QFileInfo(folder).isDir()) {
        return incomplete(QStringLiteral("The backup folder %1 cannot be made").arg(QDir::toNativeSeparators(folder)));
    }
    const qsizetype count = entriesIn(folder);

    const bool isPath = holdsPath(name);
    const QString source = isPath ? name : embeddedPath(name);
    if (!QFileInfo(source).isFile()) return QString();

    const QString day = platform::shortDate(platform::now().date()).remove(u'/');
    const QString stem = isPath ? name + day : QDir(folder).filePath(name + day);
    // The first number from the count upwards whose name is free: an earlier copy is never
    // replaced, even after entries of the folder were removed.
    qsizetype number = count;
    while (QFileInfo::exists(stem + QString::number(number) + QStringLiteral(".bak"))) ++number;
    const QString target = stem + QString::number(number) + QStringLiteral(".bak");

    const CopyOutcome copy = isPath ? copyFile(source, target) : snapshotDatabase(source, target);
    switch (copy.kind) {
        case CopyOutcome::Kind::Done:
            return target;
        case CopyOutcome::Kind::CannotCreate:
            return platform::Status::failure(platform::withCause(
                QStringLiteral("Cannot create backup file your system does not allow you to copy files"), copy.cause));
        case CopyOutcome::Kind::Incomplete:
            break;
    }
    return incomplete(copy.cause);
}

bool backupCopiesFiles() {
    const SqlDialect* dialect = SqlDialect::configured();
    return dialect != nullptr && dialect->fileBased;
}

QStringList backupset() {
    if (init::prefolder.isEmpty()) init::preffolder();
    QStringList names{init::itemsbase, init::userbase, init::logbase, init::dispbase, init::locbase};
    for (const QString& file : {QStringLiteral("AMPrefs.prf"), QStringLiteral("AMdbase.prf")}) {
        const QString path = init::preffile(file);
        if (!path.isEmpty()) names.append(path);
    }
    return names;
}

platform::Status dbbackupprep() {
    if (dontbackup) return platform::Status::success();
    const bool files = backupCopiesFiles();
    if (files) busyMessage().show(QStringLiteral("Backing up..."));
    platform::Status outcome = platform::Status::success();
    // A settings file that could not be written keeps its last good copy, which is backed up.
    outcome.note(init::saveprefs());
    // A copy that fails is told; the others are still worth taking.
    for (const QString& name : backupset()) outcome.note(dbbackup(name));
    if (files) busyMessage().close();
    return outcome;
}

}  // namespace ambrel::databaseutils
