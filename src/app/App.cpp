#include "app/App.h"

#include "app/BundlePictures.h"
#include "app/DatabaseSetup.h"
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
#include "data/booking/LocationMove.h"
#include "data/records/RecordStore.h"
#include "data/schema/RecordKinds.h"
#include "desk/BookingDesk.h"
#include "desk/HandheldBatch.h"
#include "desk/LookupDesk.h"
#include "desk/RecordDesk.h"
#include "details/ItemLookup.h"
#include "details/PictureStorage.h"
#include "details/PrintingRecords.h"
#include "details/ReducedPictureCopy.h"
#include "labels/LabelServices.h"
#include "platform/Application.h"
#include "platform/Responder.h"
#include "ui/camera/CameraCommands.h"
#include "ui/common/BusyWindow.h"
#include "ui/common/BusyWindowMessage.h"
#include "ui/common/ListWindow.h"
#include "ui/common/ListWindowHost.h"
#include "ui/common/ProgramLogo.h"
#include "ui/handheld/HandheldReaders.h"
#include "ui/handheld/ReaderBatch.h"
#include "ui/handheld/StockRoutines.h"
#include "ui/importwizard/ImportWizard.h"
#include "ui/main/BookingScreenCalls.h"
#include "ui/main/ItemDetails.h"
#include "ui/main/ItemLookupScreen.h"
#include "ui/main/MainLookupClient.h"
#include "ui/main/MainServices.h"
#include "ui/main/MainWindow.h"
#include "ui/main/NavigationLinks.h"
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
#include <memory>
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
    // Every single-interface provider of the program is installed here but for these: the main
    // window is the record screen (datastore::setRecordScreen), the desk's fields
    // (desk::setMainWindowFields) and the kept window settings (init::setMainWindowSettings) from its
    // construction to its end, and the point of sale's lines are the desk's (desk::setSaleLines)
    // while its window is open, since each is the window itself, which comes and goes; main() puts
    // the real dialogs behind the responder, since tests script their own; the keyring, the
    // database server's socket client and the capture devices' system buses are their holders'
    // defaults, replaced only by tests.
    static ui::BusyWindowMessage busy([] {
        const ui::MainWindow* window = ui::MainWindow::existingInstance();
        return window != nullptr && window->isVisible() ? window->frameGeometry() : QRect();
    });
    databaseutils::setBusyMessage(&busy);
    // A busy window gives way to every message, question and dialog of the program.
    static ui::BusyWindowsAside busyAside;
    platform::setPromptWatch(&busyAside);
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
    // The item details: the picture store, the internet item lookup (through the main window's
    // socket, filling its item page) and the records that printing reads.
    ui::installItemDetails();
    ui::settingsCalls().checkinternetconnection = &desk::checkinternetconnection;
    ui::settingsCalls().resizepictures = &desk::resizepictures;
    static datastore::RecordPictureStore pictures;
    datastore::setPictureStore(&pictures);
    static ui::MainLookupClient lookupClient;
    static ui::ItemLookupScreen lookupScreen;
    datastore::setLookupClient(&lookupClient);
    datastore::setLookupScreen(&lookupScreen);
    parselabels::LabelServices::current().records = std::make_shared<datastore::PrintingRecords>();
    // The record pages' "Photograph" and the capture canvas that the camera window holds.
    ui::installCamera();
    ui::settingsCalls().setupdatabases = &mainmod::setupdatabases;
    // The reader window, the readers' port and the keyboard wedge.
    ui::installHandheldReaders();
    // The stock routines behind the reader window's batches, the desk's reader bookings and the
    // booking page's component link.
    ui::setReaderBatch(&ui::stockRoutines());
    desk::setHandheldBatch(&ui::readerWindowStamps());
    ui::bookingScreenCalls().dbattachcomponent = &ui::dbattachcomponent;
    // The reorder warning of the start-up.
    shellCalls().checkreorders = &ui::checkreorders;
    ui::installPointOfSale();
    // The reader window's "Book In/Out Items", which the point of sale's "Batch Import" shows.
    ui::setBatchSales([](const QStringList& lines) { ui::POS::instance().batchinout(lines); });
    // The import wizard, the handheld synchronisation and the settings window's import pages.
    ui::installImportWizard();
    ui::settingsCalls().fillimportlist = [](platform::ListBox& list, const QString& table) {
        ui::MainServices::current().imports->fillimportlist(ui::MainWindow::instance(), list, table);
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
            // The quit saves, backs up and ends the program, unless the operator keeps the layout
            // being edited ("Save any changes?" answered Cancel).
            QObject::connect(item, &QAction::triggered, item, [] {
                platform::runHandler([] {
                    if (ui::MainWindow* window = ui::MainWindow::existingInstance();
                        window != nullptr && !window->leaveLayoutEditing()) {
                        return;
                    }
                    platform::quit(0);
                });
            });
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
