#include "app/PluginLoader.h"
#include "platform/Application.h"
#include "platform/Responder.h"
#include "platform/widgets/DialogResponder.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Ambrel"));
    QApplication::setOrganizationName(QStringLiteral("Ambrel"));

    ambrel::platform::DialogResponder dialogs;
    ambrel::platform::setResponder(&dialogs);

    int code = 0;
    try {
        const auto plugin = ambrel::app::PluginLoader::instance().load(QCoreApplication::applicationDirPath());
        if (!plugin) ambrel::platform::responder().message(plugin.reason());

        QMainWindow window;
        window.setWindowTitle(QStringLiteral("Ambrel"));
        window.setFixedSize(950, 600);
        window.show();
        code = QApplication::exec();
    } catch (const ambrel::platform::QuitRequest& request) {
        code = request.code;
    }
    ambrel::platform::setResponder(nullptr);
    return code;
}
