#include "ui/settings/DatabaseActions.h"

#include "core/Datastore.h"
#include "core/Init.h"
#include "data/dump/DumpExport.h"
#include "data/dump/DumpFiles.h"
#include "data/dump/DumpImport.h"
#include "platform/Application.h"
#include "platform/Responder.h"
#include "platform/widgets/CheckBox.h"
#include "platform/widgets/EditField.h"
#include "prefs/ConnectionFile.h"
#include "ui/settings/SettingsCalls.h"
#include "ui/settings/settings.h"

#include <QDir>
#include <QFileInfo>

namespace ambrel::ui::databaseactions {

namespace {

// A chosen folder as the settings hold it: absolute, ending with the separator, so that file
// names can follow it directly.
QString chosenFolder() {
    const QString folder = platform::responder().chooseFolder({});
    if (folder.isEmpty()) return QString();
    return QDir::cleanPath(QDir(folder).absolutePath()) + u'/';
}

}  // namespace

void setupDatabase() {
    const auto& setup = settingsCalls().setupdatabases;
    // The upgrade import goes into databases that are there.
    if (setup && setup() == 1) platform::tell(databaseutils::checkforupdate(platform::decide));
}

void exportDatabases(const settings& window) {
    platform::tell(databaseutils::exportforimport({.convertIsbns = window.checkBox(u"CheckBox20").value()}));
}

void importDatabases() { platform::tell(databaseutils::importforimport()); }

void chooseBackupFolder(settings& window) {
    const QString folder = chosenFolder();
    if (!folder.isEmpty()) window.mainprefs(1).setText(folder);
}

bool useDataLocationAtNextStart(const QString& folder) {
    if (folder == datastore::nextdatalocation.value_or(datastore::datalocation)) return true;
    if (datastore::server == platform::DatabaseBackend::Embedded) {
        // A folder without the database files would end the program at the first database open.
        QStringList missing;
        for (const databaseutils::DumpDatabase& database : databaseutils::dumpDatabases()) {
            if (!QFileInfo::exists(platform::appPath(folder + database.name + QStringLiteral(".amb"))))
                missing.append(database.name);
        }
        if (!missing.isEmpty() &&
            !platform::responder().question(
                QStringLiteral("The folder %1 does not hold the databases %2. Use it from the next start anyway?")
                    .arg(folder.isEmpty() ? platform::appPath(QString()) : folder,
                         missing.join(QStringLiteral(", "))))) {
            return false;
        }
    }
    datastore::nextdatalocation = folder;
    // The window shows it from now on, whatever becomes of this opening.
    init::prefsdictionary.setValue(QStringLiteral("datalocation"), folder);
    if (const platform::Status saved = init::savedbaseprefs(); !saved) {
        platform::responder().message(QStringLiteral("The connection settings could not be saved: ") + saved.reason());
    }
    platform::responder().message(QStringLiteral("You need to restart for this to take effect"));
    return true;
}

void chooseDataLocation(settings& window) {
    const QString folder = chosenFolder();
    if (folder.isEmpty() || !useDataLocationAtNextStart(folder)) return;
    window.mainprefs(22).setText(folder);
}

}  // namespace ambrel::ui::databaseactions
