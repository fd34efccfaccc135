#include "ui/main/MainNavigation.h"

#include "core/Datastore.h"
#include "core/Init.h"
#include "data/Connections.h"
#include "data/dump/DatabaseBackup.h"
#include "navigation/NavigationMenus.h"
#include "navigation/PersonalityFiles.h"
#include "navigation/RecordWordCaptions.h"
#include "platform/Pictures.h"
#include "platform/Responder.h"
#include "platform/Text.h"
#include "platform/widgets/PopupMenu.h"
#include "platform/widgets/WidgetHelpers.h"
#include "prefs/PrefsFolder.h"
#include "prefs/SettingsFile.h"
#include "ui/main/EditModes.h"
#include "ui/main/MainPageCommands.h"
#include "ui/main/MainPreferenceCommands.h"
#include "ui/main/MainServices.h"
#include "ui/main/MainWindow.h"
#include "ui/main/MenuButtons.h"
#include "ui/main/NavMenuAction.h"
#include "ui/main/NavigationLinks.h"
#include "ui/main/PageChange.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QKeySequence>

namespace ambrel::ui {

namespace {

void applyCaption(MainWindow& window, QObject* menuBar, const navigation::WordCaption& caption) {
    if (caption.target == navigation::WordCaption::Target::Control) {
        platform::Control* control =
            caption.index == INT_MIN ? window.control(caption.name) : window.control(caption.name, caption.index);
        if (control != nullptr) control->setText(caption.text);
        return;
    }
    auto* item = menuBar != nullptr ? menuBar->findChild<QAction*>(caption.name) : nullptr;
    if (item == nullptr) return;
    platform::setMenuItemText(*item, caption.text);
    // Book-out as an item of its own gets its shortcut; as a separator line it has none, which the
    // menu would draw on the line as a label.
    if (caption.name == u"NavBookout")
        item->setShortcut(item->isSeparator() ? QKeySequence() : QKeySequence(QStringLiteral("Ctrl+^")));
}

}  // namespace

void MainNavigation::install() {
    MainServices::current().navigation = std::make_shared<MainNavigation>();
    pagechange::registerHandlers();
    editmodes::registerHandlers();
    menubuttons::registerHandlers();
    navmenuaction::registerHandlers();
}

void MainNavigation::Event_Open(MainWindow& window) {
    platform::tell(init::loadprefs());
    // The default layout that the settings chose is the reports page's until the operator chooses another.
    pagechange::keepReportsLayout(window);
    tilepic(window, nullptr, QStringLiteral("bgt"));
    MainServices::current().handhelds->initkeycodes(window);
}

void MainNavigation::Event_Close(MainWindow& window) {
    // Every way out asks about the designer's unsaved edits, as leaving edit mode does; the ways
    // that the operator chose asked first and could be called off, this one goes on.
    std::ignore = window.leaveLayoutEditing(LeavingEdits::Final);
    window.updateornot();
    editmodes::saveSettings();
    if (datastore::dbg1) {
        datastore::dbg1->close();
        datastore::dbg1.reset();
    }
    platform::tell(databaseutils::dbbackupprep());
}

void MainNavigation::dobuttons(MainWindow& window, int command) { pagecommands::dobuttons(window, command); }

void MainNavigation::dopreferences(MainWindow& window, const QString& menuText) {
    preferencecommands::dopreferences(window, menuText);
}

void MainNavigation::goback(MainWindow& window) { pagecommands::goback(window); }

void MainNavigation::setdatanames(MainWindow& window, const QString& personality) {
    const navigation::RecordTitles titles =
        navigation::personalityTitles(personality, init::prefsdictionary.text(QStringLiteral("personality")));
    init::data1title = titles.item;
    init::data2title = titles.user;
    init::data3title = titles.location;
    // The window's items are those of its menu bar, while it has one: the search need not look
    // through every control.
    applyRecordWords(window, window.menuBar(), navigation::CaptionOccasion::Personality);
}

void applyRecordWords(MainWindow& window, QObject* menuBar, navigation::CaptionOccasion occasion) {
    for (const navigation::WordCaption& caption :
         navigation::recordWordCaptions(init::RecordWords::inForce(), currentBookingMode(), occasion)) {
        applyCaption(window, menuBar, caption);
    }
}

void MainNavigation::tilepic(MainWindow& window, QPainter*, const QString& pictureName) {
    init::preffolder();
    const QString file = QDir(init::prefolder).filePath(pictureName + QStringLiteral(".jpg"));
    QImage picture;
    if (!init::prefolder.isEmpty() && QFileInfo(file).isFile()) {
        // A file that holds no picture leaves the backdrop as it was.
        if (platform::Result<QImage> read = platform::loadPicture(file)) picture = *read;
    } else if (const auto& builtIn = navigationLinks().brahnpaper) {
        picture = builtIn();
    }
    if (!picture.isNull()) window.setBackdrop(picture);
}

void MainNavigation::setpopup(MainWindow&, platform::PopupMenu& menu, const QString& rowText) {
    selectPopupRow(menu, rowText);
}

void selectPopupRow(platform::PopupMenu& popup, const QString& text) {
    if (text.isEmpty()) return;
    datastore::startingup = true;
    int found = -1;
    for (int row = 0; row < popup.rowCount() && found < 0; ++row) {
        popup.setListIndex(row);
        if (platform::sameText(popup.text(), text)) found = row;
    }
    datastore::startingup = false;
    if (found < 0) return;
    // Selecting the row it already shows would not raise the change: it passes through no row.
    datastore::startingup = true;
    popup.setListIndex(-1);
    datastore::startingup = false;
    popup.setListIndex(found);
}

}  // namespace ambrel::ui
