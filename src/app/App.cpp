#include "app/App.h"

#include "app/BundlePictures.h"
#include "app/DatabaseSetup.h"
#include "app/ItemDetailsServices.h"
#include "app/MainListHost.h"
#include "app/Menu.h"
#include "app/MenuCommands.h"
#include "app/ShellCalls.h"
#include "app/Startup.h"
#include "app/splashscreen.h"
#include "core/Datastore.h"
#include "core/Init.h"
#include "core/ThermalPrinter.h"
#include "data/BusyMessage.h"
#include "data/RecordKinds.h"
#include "data/RecordStore.h"
#include "data/booking/LocationMove.h"
#include "desk/BookingDesk.h"
#include "desk/RecordDesk.h"
#include "platform/Application.h"
#include "ui/camera/CameraCommands.h"
#include "ui/common/BusyWindowMessage.h"
#include "ui/common/ListWindow.h"
#include "ui/common/ListWindowHost.h"
#include "ui/common/ProgramLogo.h"
#include "ui/handheld/HandheldReaders.h"
#include "ui/handheld/StockRoutines.h"
#include "ui/importwizard/ImportWizard.h"
#include "ui/main/MainServices.h"
#include "ui/main/NavigationLinks.h"
#include "ui/main/main.h"
#include "ui/pos/POS.h"
#include "ui/settings/HandheldPorts.h"
#include "ui/settings/SettingsCalls.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenuBar>
#include <QMetaObject>
#include <QPlainTextEdit>
#include <QTextEdit>

#include <array>
#include <utility>

namespace ambrel::app {

namespace {

// The Edit items go to the focused text field's own actions.
void editFocused(QStringView item) {
    QWidget* focused = QApplication::focusWidget();
    if (focused == nullptr) return;
    if (item == u"EditClear") {
        if (auto* line = qobject_cast<QLineEdit*>(focused)) line->del();
        if (auto* area = qobject_cast<QPlainTextEdit*>(focused)) area->textCursor().removeSelectedText();
        if (auto* rich = qobject_cast<QTextEdit*>(focused)) rich->textCursor().removeSelectedText();
        return;
    }
    const char* slot = item == u"EditCut" ? "cut" : item == u"EditCopy" ? "copy" : "paste";
    QMetaObject::invokeMethod(focused, slot);
}

}  // namespace

App& App::instance() {
    static App application;
    return application;
}

void App::installServices() {
    static ui::BusyWindowMessage busy([] {
        const ui::main* window = ui::main::existingInstance();
        return window != nullptr && window->isVisible() ? window->frameGeometry() : QRect();
    });
    databaseutils::setBusyMessage(&busy);
    ui::setProgramLogoProvider(&ambrelbl);
    ui::setMagnifierProvider(&Magcopy);
    static MainListHost host;
    ui::setListWindowHost(&host);
    ui::settingsCalls().closesplash = &splashscreen::closeIt;
    shellCalls().dbcount = [](const QString& table) { return desk::dbcount(table); };
    shellCalls().recordalreadyexists = [](const QString& table, const QString& id, int mode) {
        // Its only caller is the scripting interface, whose sender is answered: nothing is shown.
        return datastore::recordalreadyexists(table, id, static_cast<datastore::ExistenceCheck>(mode)).exists;
    };
    ui::NavigationLinks& links = ui::navigationLinks();
    links.dbgoto = [](int position, const QString& table, int usesearch) { desk::dbgoto(position, table, usesearch); };
    links.dbitemgoto = [](const QString& id, const QString& table, int position) {
        desk::dbitemgoto(id, table, position);
    };
    links.addnewrecord = &desk::addnewrecord;
    links.clearscreen = &datastore::clearscreen;
    links.currentdbindex = [](const QString& table) {
        const datastore::RecordKindRow* kind = datastore::recordKind(table);
        return kind != nullptr ? *kind->currentId : QString();
    };
    links.removepicture = [](const QString& table) {
        // An empty picture is a change: the record drops its stored one at its next save.
        if (const datastore::RecordKindRow* kind = datastore::recordKind(table)) *kind->picture = QImage();
    };
    links.brahnpaper = &brahnpaper;
    links.picklocation = [] {
        // The location picked goes to the item on screen and the items added after it.
        ui::ListWindow& picker = ui::ListWindow::instance();
        picker.datalist = QStringLiteral("ambrelloc");
        picker.getlocationlist();
        picker.show();
    };
    shellCalls().dbchangelocation = [] { return desk::dbchangelocation(); };
    installItemDetailsServices();
    // The record pages' "Photograph" and the capture canvas that the camera window holds.
    ui::installCamera();
    ui::settingsCalls().setupdatabases = &mainmod::setupdatabases;
    // The reader window, the readers' port and the keyboard wedge.
    ui::installHandheldReaders();
    // The reorder warning of the start-up.
    shellCalls().checkreorders = &ui::checkreorders;
    ui::installPointOfSale();
    // The reader window's "Book In/Out Items", which the point of sale's "Batch Import" shows.
    ui::setBatchSales([](const QStringList& lines) { ui::POS::instance().batchinout(lines); });
    // The import wizard, the handheld synchronisation and the settings window's import pages.
    ui::installImportWizard();
    ui::settingsCalls().fillimportlist = [](platform::ListBox& list, const QString& table) {
        ui::MainServices::current().imports->fillimportlist(ui::main::instance(), list, table);
    };
    addMenuHandlers();
}

void App::addMenuHandlers() {
    for (const Menu::Row& row : Menu::rows()) {
        if (row.item.empty()) continue;
        const QString name = QString::fromLatin1(row.item.data(), static_cast<qsizetype>(row.item.size()));
        QAction* item = Menu::item(name);
        // Bound once, however often the services are installed.
        if (item == nullptr || item->property("bound").toBool()) continue;
        item->setProperty("bound", true);
        if (row.role == Menu::Role::Quit) {
            // The quit saves, backs up and ends the program.
            QObject::connect(item, &QAction::triggered, item, [] { platform::runHandler([] { platform::quit(0); }); });
        } else if (name.startsWith(u"Edit")) {
            QObject::connect(item, &QAction::triggered, item, [name] { editFocused(name); });
        } else if (menucommands::handlerFor(name) != nullptr) {
            QObject::connect(item, &QAction::triggered, item,
                             [this, name] { platform::runHandler([&] { chooseMenuItem(name); }); });
        }
    }
}

bool App::chooseMenuItem(QStringView item) {
    const menucommands::Handler handler = menucommands::handlerFor(item);
    return handler != nullptr && handler();
}

void App::Event_Open() {
    init::prefsdictionary = platform::Dictionary();
    init::noshared = true;
    datastore::startingup = true;
    splashscreen::instance();
    init::mainscreen = 0;
    init::data1title = QStringLiteral("item");
    init::data2title = QStringLiteral("user");
    init::data3title = QStringLiteral("location");
    thermalprinter::sers = ui::handheld::serialPortNames();
    thermalprinter::sern = static_cast<int>(thermalprinter::sers.size());
    init::numusers = 0;
    init::numitems = 0;
    init::dbstartup();
}

ScriptReply App::Event_HandleAppleEvent(const QString& eventClass, const QString& eventId, const QString& parameter) {
    return handleAppleEvent(eventClass, eventId, parameter);
}

void App::DoEvents(int milliseconds) { platform::doEvents(milliseconds); }

QMenuBar& App::MenuBar() { return Menu::bar(); }

}  // namespace ambrel::app
