/*
 * Finds layout files on disk, lists them under the titles read from inside them, and keeps the
 * chosen one's path in the module state. Paths start from the top folder, and each row of a list
 * carries the file name that SetLabelLayoutName later joins to a folder. The chosen path is what
 * printlabel loads from when no layout is being edited.
 */
#include "labels/LayoutFiles.h"

#include "labels/Parselabels.h"
#include "platform/Text.h"
#include "prefs/PrefsFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace ambrel::parselabels {

namespace {

// Empty when the folder cannot be had. Unlike layoutsFolder it leaves lpath2 alone, so listLayouts
// can compare folders without changing module state.
QString topFolder() { return init::getanyfolder(layouts::kFolder.toString()).valueOr(QString()); }

}  // namespace

QString layoutsFolder() {
    lpath2 = topFolder();
    return lpath2;
}

QString layoutPath(const QString& name, const QString& subfolder) {
    QDir folder(layoutsFolder());
    if (!subfolder.isEmpty()) folder.setPath(folder.filePath(subfolder));
    return folder.filePath(name);
}

QString groupFolder(const QString& group) {
    const QString top = layoutsFolder();
    if (group.isEmpty() || platform::sameText(group, layouts::kReportsCategory)) return top;
    return QDir(top).filePath(group);
}

QString layoutTitle(const QString& path) {
    QFile file(path);
    const QString name = QFileInfo(path).fileName();
    if (!file.open(QIODevice::ReadOnly)) return name;
    // Opened once per listed file, so only the head is read; a second line running past 500 bytes
    // is cut there.
    const QString head = platform::textFromFileBytes(file.read(500));
    const QString second = head.section(u'\r', 1, 1);
    if (!platform::startsWithText(second, u"<Title")) return name;
    // "<Title=Stock>" has 13 characters: 5 are taken from position 7, giving "Stock" without the
    // closing ">".
    return second.mid(7, second.size() - 8);
}

QList<LayoutEntry> listLayouts(const QString& folder) {
    QList<LayoutEntry> entries;
    // "Default Layout" is the program's copy of a layout listed under its own name: listed too, the
    // layout's title would stand twice.
    const bool top = QDir(folder) == QDir(topFolder());
    for (const QFileInfo& info : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden, QDir::Name)) {
        const QString name = info.fileName();
        if (name.startsWith(u'.') || platform::endsWithText(name, u".prt") || platform::endsWithText(name, u".ppt"))
            continue;
        if (top && name == layouts::kDefaultLayout) continue;
        entries.append({.title = layoutTitle(info.filePath()), .fileName = name});
    }
    return entries;
}

QList<LayoutEntry> readlayouts(int n) {
    // This row's empty fileName marks it as a prompt, not a layout.
    QList<LayoutEntry> rows{{.title = n == 0 ? QStringLiteral("Choose List") : QStringLiteral("Choose Layout")}};
    const QString folder = layoutsFolder();
    for (const LayoutEntry& entry : listLayouts(folder)) {
        if (!platform::sameText(entry.fileName, layouts::kLabelsFolder)) rows.append(entry);
    }
    if (n != 1) return rows;
    const QString labels = layouts::kLabelsFolder.toString();
    for (const LayoutEntry& entry : listLayouts(QDir(folder).filePath(labels))) {
        // The subfolder goes into fileName, so that a row from either folder resolves against the
        // same top folder.
        rows.append({.title = entry.title + QStringLiteral("  "), .fileName = labels + u'/' + entry.fileName});
    }
    return rows;
}

QString chosenLayoutCaption() {
    if (labellayoutname.isEmpty()) return {};
    const QString group = labelfolder.isEmpty() ? layouts::kReportsCategory.toString() : labelfolder;
    return group + u'>' + layoutTitle(labellayoutname);
}

void SetLabelLayoutName(const QString& path) { labellayoutname = path; }

void SetLabelLayoutName(const QString& folder, const LayoutEntry& entry) {
    labellayoutname = QDir(folder).filePath(entry.fileName);
}

// Only the pointer is kept, and printlabel hands it to each job, so the list must outlive its use
// there.
void SetLabelListBox(LabelList* list) { templist = list; }

}  // namespace ambrel::parselabels
