#include "app/App.h"
#include "app/PluginControls.h"
#include "app/ScriptingService.h"
#include "labels/LabelEngine.h"
#include "labels/LabelServices.h"
#include "platform/Application.h"
#include "platform/Responder.h"
#include "platform/widgets/DialogResponder.h"
#include "platform/widgets/WindowInstance.h"
#include "ui/common/CommonControls.h"
#include "ui/main/BookingScreen.h"
#include "ui/main/MainLabelLink.h"
#include "ui/main/MainNavigation.h"
#include "ui/recordpages/RecordPages.h"
#include "ui/settings/Showprefs.h"
#include "ui/thermal/ThermalWin.h"

#include <QApplication>
#include <QTimer>

using namespace ambrel::platform;

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Ambrel"));
    QApplication::setOrganizationName(QStringLiteral("Ambrel"));
    // Closing a window is never the end by itself: the main window's Close ends the program.
    QApplication::setQuitOnLastWindowClosed(false);

    DialogResponder dialogs;
    setResponder(&dialogs);

    int code = 0;
    try {
        // Loading also makes the plug-in's controls ("Box") kinds that window tables may name.
        const auto plugin = ambrel::app::loadPlugin(QCoreApplication::applicationDirPath());
        if (!plugin) responder().message(plugin.reason());

        // Printing reads the main window's fields; the upgrade export encodes ISBNs through it.
        ambrel::parselabels::installLabelEngine();
        ambrel::parselabels::LabelServices::current().window = std::make_shared<ambrel::ui::MainLabelLink>();

        ambrel::ui::registerCommonControls();
        // The thermal printer window's controls and the driver that takes thermal prints.
        ambrel::ui::installThermalPrinting();

        ambrel::app::App& app = ambrel::app::App::instance();
        app.installServices();
        // The main window's navigation and booking screen, and its way to the settings window.
        ambrel::ui::MainNavigation::install();
        ambrel::ui::installBookingScreen();
        ambrel::ui::installShowprefs();
        // The record pages' behaviour, with its calls of the booking engine and the lookup.
        ambrel::ui::installRecordPages();
        // Another copy of the program already serves the scripting interface; this one goes on
        // without it.
        ambrel::app::ScriptingService scripting;
        std::ignore = scripting.registerOnSessionBus();

        // The Open event, once the event loop runs.
        QTimer::singleShot(0, &application, [&app] { runHandler([&app] { app.Event_Open(); }); });
        code = QApplication::exec();
        // The event loop may also end without quit() (the platform closing the last window): the
        // quit hooks run all the same, once.
        if (!quitRequested()) quit(code);
    } catch (const QuitRequest& request) {
        code = request.code;
    } catch (const WindowBuildError& failure) {
        // A window whose controls cannot be made (the plug-in's buttons missing, for one).
        responder().message(QString::fromStdString(failure.what()));
        code = 1;
    }
    setResponder(nullptr);
    return code;
}
