#include "ui/settings/DatabaseActions.h"

#include "core/Datastore.h"
#include "data/UpgradeExport.h"
#include "data/UpgradeImport.h"
#include "platform/Responder.h"
#include "platform/widgets/CheckBox.h"
#include "platform/widgets/EditField.h"
#include "prefs/ConnectionFile.h"
#include "ui/settings/SettingsCalls.h"
#include "ui/settings/settings.h"

#include <QDir>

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

void chooseDataLocation(settings& window) {
    const QString folder = chosenFolder();
    if (folder.isEmpty()) return;
    window.mainprefs(22).setText(folder);
    datastore::datalocation = window.mainprefs(22).text();
    if (const platform::Status saved = init::savedbaseprefs(); !saved) {
        platform::responder().message(QStringLiteral("The connection settings could not be saved: ") + saved.reason());
    }
    platform::responder().message(QStringLiteral("You need to restart for this to take effect"));
}

}  // namespace ambrel::ui::databaseactions
