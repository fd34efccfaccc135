#include "app/Startup.h"

#include "app/AccessLogon.h"
#include "app/Captions.h"
#include "app/Menu.h"
#include "app/ShellCalls.h"
#include "app/ShippedFiles.h"
#include "app/splashscreen.h"
#include "core/Datastore.h"
#include "core/Init.h"
#include "data/Connections.h"
#include "data/booking/LostAnswers.h"
#include "data/booking/PendingItems.h"
#include "data/booking/WriteMarks.h"
#include "data/upgrade/Setup.h"
#include "import/Importstuff.h"
#include "labels/ShippedLayouts.h"
#include "mainmod/TransactionNumber.h"
#include "navigation/CommandCodes.h"
#include "platform/Application.h"
#include "platform/Responder.h"
#include "platform/widgets/PagePanel.h"
#include "platform/widgets/WindowInstance.h"
#include "prefs/ConnectionFile.h"
#include "prefs/PrefsFolder.h"
#include "prefs/SettingsFile.h"
#include "ui/common/started.h"
#include "ui/dbconnect/Dbaseconnect.h"
#include "ui/main/MainServices.h"
#include "ui/main/MainWindow.h"
#include "ui/settings/FirstRun.h"
#include "ui/settings/Showprefs.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QMenuBar>

namespace ambrel::init {

namespace {

using platform::DatabaseBackend;

int count(const QString& table) {
    const auto& dbcount = app::shellCalls().dbcount;
    return dbcount ? dbcount(table) : 0;
}

// Step 12: the reorder list, or the opening screen that the settings name.
void openingScreen(ui::MainWindow& window) {
    if (prefsdictionary.boolean(QStringLiteral("reorderwarning"))) {
        if (const auto& check = app::shellCalls().checkreorders; check && check()) return;
    }
    switch (prefsdictionary.integer(QStringLiteral("openingscreen"))) {
        case 1:
            return ui::MainServices::current().booking->getoverduenew(window);
        case 2:
            return window.dobuttons(commands::BookingPage);
        case 3:
            return window.dobuttons(commands::ItemRegister);
        case 4:
            return window.dobuttons(commands::UserRegister);
        case 5:
            return window.dobuttons(commands::LocationRegister);
        default:
            window.TabPanel1().setValue(mainscreen);
    }
}

// Step 11: the getting-started window while its setting is on; the first start after installation
// (the marker "firsttime" beside the application) asks first, once.
void gettingStarted() {
    if (prefsdictionary.hasKey(QStringLiteral("startedg")) && !prefsdictionary.boolean(QStringLiteral("startedg"))) {
        return;
    }
    const QString marker = platform::appPath(u"firsttime");
    if (QFileInfo(marker).isFile()) {
        // Deleted before the question, so that it is asked once even if the operator quits at once.
        QFile::remove(marker);
        if (!platform::responder().question(QStringLiteral("Do you want Ambrel to open an introduction window."))) {
            prefsdictionary.setValue(QStringLiteral("startedg"), false);
            return;
        }
    }
    ui::started::instance().show();
}

// The layouts of the application folder: this version's where they are still as some version
// shipped them, beside the operator's own otherwise, and put in where the folder never had them
// (each told once). On the first start the layouts the folder holds already are the operator's own.
void updateShippedLayouts(bool firstStart) {
    platform::tell(parselabels::updateShippedLayouts({.shipped = parselabels::shippedLayoutsFolder(),
                                                      .folder = platform::appPath(u"LabelTemplates"),
                                                      .record = parselabels::layoutRecordFile(),
                                                      .versions = parselabels::shippedLayoutVersions(),
                                                      .newFolder = firstStart}));
}

}  // namespace

void startup(int fromconnect) {
    ui::MainWindow& window = ui::MainWindow::instance();
    app::applyRecordTitles(window);
    if (datastore::startingup) app::splashscreen::closeIt();

    if (datastore::startingup && datastore::server == DatabaseBackend::MySql &&
        (datastore::dbusername.isEmpty() || datastore::dbpassword.isEmpty())) {
        platform::instance<dbaseconnect>().showModal();
        if (!yes) {
            platform::responder().message(
                QStringLiteral("You chose not to log onto a database, Ambrel is now quitting, please try again."));
            platform::quit(0);
        }
    }

    const platform::Status setUp = databaseutils::initialisedatabasesA();
    platform::tell(setUp);
    const bool ready = setUp.ok();
    // A set-up that the operator asked for ("Setup Database") says what it did.
    if (ready && fromconnect != 0) {
        if (const QString done = databaseutils::lastSetUp().text(); !done.isEmpty())
            platform::responder().message(done);
    }
    datastore::startingup = false;
    // Bookings that a crash interrupted between the databases are completed before any page shows
    // the items, and the operator hears which.
    if (ready) {
        platform::tell(datastore::PendingItems::settle());
        // What this desk promised to look up when an answer was lost, before it last stopped.
        platform::tell(datastore::settleRememberedWrites());
        datastore::removeSettledWriteMarks();
        mainmod::catchUpTransactionNumber();
    }

    // Databases that cannot be reached have been told once; they are not counted.
    numusers = ready ? count(QStringLiteral("users")) : 0;
    numitems = ready ? count(QStringLiteral("items")) : 0;
    numlocations = ready ? count(QStringLiteral("locations")) : 0;

    platform::tell(saveprefs());

    const QString pageSize = QString::number(importstuff::grecordlimit);
    const std::array<std::pair<int, QString>, 3> paging = {{{26, QStringLiteral("Next ") + pageSize},
                                                            {25, QStringLiteral("Prev ") + pageSize},
                                                            {24, QStringLiteral("First ") + pageSize}}};
    for (const auto& [member, caption] : paging) {
        if (platform::Control* button = window.control(u"Box4", member)) button->setText(caption);
    }

    if (prefsdictionary.boolean(QStringLiteral("enablepass"))) accesslogon(window);
    datastore::startingup = false;

    gettingStarted();

    // Databases that cannot be reached or made end nothing: the operator mends the settings.
    if (!ready) {
        ui::showprefs(ui::DatabaseTopic);
    } else if (fromconnect == 0) {
        openingScreen(window);
    } else {
        ui::showprefs(ui::DefaultSettingsTopic);
    }
}

void dbstartup() {
    numdbs = 3;
    importstuff::grecordlimit = 200;
    itemsbase = QStringLiteral("ambrelitems");
    userbase = QStringLiteral("ambrelusers");
    logbase = QStringLiteral("ambrellog");
    dispbase = QStringLiteral("ambreldisp");
    locbase = QStringLiteral("ambrelloc");

    // Making the window runs its Open event, which loads the settings and clears the flag.
    ui::MainWindow& window = ui::MainWindow::instance();
    window.setMenuBar(&app::Menu::bar());
    window.hide();
    platform::tell(loadprefs());
    preffolder();
    if (prefolder.isEmpty()) {
        // Nowhere to keep the connection file or the settings: the preference store has said why.
        platform::quit(1);
    }

    if (QFileInfo(preffile(QStringLiteral("AMdbase.prf"))).exists()) {
        updateShippedLayouts(false);
        platform::tell(getdbaseprefs());
        datastore::startingup = true;
        if (datastore::server == DatabaseBackend::Embedded) {
            for (const QString* name : {&itemsbase, &userbase, &logbase, &locbase}) {
                if (!databaseutils::dbdatabaseexists(*name)) {
                    initialsetup = SetupState::CreateDatabases;
                    break;
                }
            }
        }
        window.show();
        startup(0);
        initialsetup = SetupState::Ready;
        return;
    }

    firsttime = true;
    // A fresh application folder gets the layouts, personalities and pages that come with the
    // program; an operator's own files of the same names stay.
    platform::tell(app::installShippedFiles(QCoreApplication::applicationDirPath(), platform::appFolder()));
    updateShippedLayouts(true);
    platform::tell(getdbaseprefs());
    window.show();
    datastore::startingup = true;
    ui::openFirstRunWizard();
}

}  // namespace ambrel::init
