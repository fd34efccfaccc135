#include "app/App.h"
#include "app/Assembly.h"
#include "app/PluginControls.h"
#include "app/ScriptingService.h"
#include "net/OpenFiles.h"
#include "platform/Application.h"
#include "platform/Responder.h"
#include "platform/widgets/DialogResponder.h"
#include "platform/widgets/WindowInstance.h"

#include <QApplication>
#include <QTimer>

using namespace ambrel::platform;

int main(int argc, char** argv) {
    // A desktop session starts programs with 1,024 open files; the sharing servers' connections and
    // the program's own databases and files need more.
    ambrel::net::raiseOpenFilesLimit();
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

        ambrel::app::assembleProgram();
        ambrel::app::App& app = ambrel::app::App::instance();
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
