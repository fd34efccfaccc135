#include "ui/settings/PageActions.h"

#include "platform/Numbers.h"
#include "platform/Responder.h"
#include "platform/widgets/PagePanel.h"
#include "prefs/PrefsFolder.h"
#include "ui/main/MainWindow.h"
#include "ui/settings/FolderTree.h"
#include "ui/settings/SettingsBindings.h"
#include "ui/settings/SettingsCalls.h"
#include "ui/settings/Showprefs.h"
#include "ui/settings/settings.h"

namespace ambrel::ui::pageactions {

void checkInternetConnection() {
    if (const auto& check = settingsCalls().checkinternetconnection) check();
}

void resizePictures(settings& window) {
    const platform::Control* from = window.control(u"mainprefs", 28);
    const auto start = static_cast<int>(platform::leadingInteger(from != nullptr ? from->text() : QString()));
    if (const auto& resize = settingsCalls().resizepictures) resize(start);
}

void chooseHeaderPicture() {
    const QString chosen = platform::responder().openFile({});
    if (chosen.isEmpty()) return;
    init::preffolder();
    // Copied first: the old picture goes only once the new one is whole, also when the chosen
    // file is the picture itself.
    if (const platform::Status copied = folders::replaceWithCopy(chosen, init::preffile(QStringLiteral("bgt.jpg")));
        !copied) {
        platform::responder().message(QStringLiteral("The header picture could not be copied: ") + copied.reason());
        return;
    }
    MainWindow::instance().tilepic(nullptr, QStringLiteral("bgt"));
}

void openImportPage(settings& window, int topic) {
    // Off the database page first, so that leaving it asks nothing.
    window.prefpanel().setValue(settings::MobilePage);
    showprefs(topic);
    screensaveprefs();
    window.close();
}

}  // namespace ambrel::ui::pageactions
