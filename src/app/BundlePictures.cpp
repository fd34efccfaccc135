/*
 * Serves picture files from the resources folder out of a map keyed by file name. Each named
 * function goes through one loader, which reads the file only while the kept image is null. The
 * folder is looked up at the read, so a change of folder has to empty the map as well.
 */
#include "app/BundlePictures.h"

#include "platform/Pictures.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>

namespace ambrel::app {

namespace {

QString& folderOverride() {
    static QString folder;
    return folder;
}

QHash<QString, QImage>& loaded() {
    static QHash<QString, QImage> pictures;
    return pictures;
}

QImage picture(const QString& fileName) {
    // The index operator inserts a null image for a new name, and a failed read leaves it null,
    // which is what makes the next call try again.
    QImage& kept = loaded()[fileName];
    if (kept.isNull()) {
        const QString folder = resourcesFolder();
        if (!folder.isEmpty() && QDir(folder).exists()) {
            if (platform::Result<QImage> read = platform::loadPicture(QDir(folder).filePath(fileName))) kept = *read;
        }
    }
    return kept;
}

}  // namespace

QString resourcesFolder() {
    if (!folderOverride().isEmpty()) return folderOverride();
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Resources"));
}

void setResourcesFolderForTests(const QString& folder) {
    folderOverride() = folder;
    loaded().clear();
}

QImage Magcopy() { return picture(QStringLiteral("Mag copy.gif")); }
QImage icbarcode() { return picture(QStringLiteral("icbarcode.gif")); }
QImage icletter() { return picture(QStringLiteral("icletter.gif")); }
QImage icline() { return picture(QStringLiteral("icline.gif")); }
QImage AM() { return picture(QStringLiteral("AM.gif")); }
QImage brahnpaper() { return picture(QStringLiteral("brahnpaper.jpg")); }
QImage ambrelbl() { return picture(QStringLiteral("ambrelbl.gif")); }

}  // namespace ambrel::app
