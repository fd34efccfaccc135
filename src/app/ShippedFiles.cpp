/*
 * Fills gaps in the application folder from the program's folder, walking each shipped folder with
 * its subfolders. A file that cannot be placed is noted and the walk goes on, so one failure does
 * not hold back the rest.
 */
#include "app/ShippedFiles.h"

#include "ui/settings/FolderTree.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

namespace ambrel::app {

platform::Status installShippedFiles(const QString& programFolder, const QString& applicationFolder) {
    const QDir from(programFolder);
    const QDir to(applicationFolder);
    // Canonical paths resolve symbolic links, so two different spellings of one folder count as
    // the same.
    if (QFileInfo(from.absolutePath()).canonicalFilePath() == QFileInfo(to.absolutePath()).canonicalFilePath()) {
        return platform::Status::success();
    }
    QStringList failed;
    for (const QStringView folder : kShippedFolders) {
        QDirIterator files(from.filePath(folder.toString()), QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString source = files.next();
            // The path below the program's folder is kept: help/a/b.html there becomes
            // help/a/b.html in the application folder, and mkpath makes help/a first if needed.
            const QString target = to.filePath(from.relativeFilePath(source));
            if (QFileInfo::exists(target)) continue;
            if (!QDir().mkpath(QFileInfo(target).path())) {
                failed << QFileInfo(target).path();
                continue;
            }
            if (const platform::Status copied = ui::folders::replaceWithCopy(source, target); !copied) {
                failed << copied.reason();
            }
        }
    }
    if (failed.isEmpty()) return platform::Status::success();
    return platform::Status::failure(platform::withCause(
        QStringLiteral("The files that come with Ambrel could not all be put in place."), failed.join(u'\n')));
}

}  // namespace ambrel::app
