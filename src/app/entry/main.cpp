#include "app/PluginLoader.h"
#include "platform/Application.h"
#include "platform/Responder.h"
#include "platform/widgets/DialogResponder.h"
#include "platform/widgets/WindowInstance.h"

#include <QApplication>

namespace {

using namespace ambrel::platform;

// Stands in for the main window until its tables are built: the same attributes, and closing it
// ends the program.
class PlaceholderWindow : public Window {
public:
    PlaceholderWindow()
        : Window({.name = "main",
                  .title = "Ambrel",
                  .width = 950,
                  .height = 600,
                  .frame = FrameKind::Textured,
                  .background = Rgb{255, 255, 255},
                  .maximizeButton = false,
                  .resizable = false}) {}

protected:
    void onClose() override { quit(0); }
};

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Ambrel"));
    QApplication::setOrganizationName(QStringLiteral("Ambrel"));

    DialogResponder dialogs;
    setResponder(&dialogs);

    int code = 0;
    try {
        // Loading also makes the plug-in's controls ("Box") kinds that window tables may name.
        const auto plugin = ambrel::app::PluginLoader::instance().load(QCoreApplication::applicationDirPath());
        if (!plugin) responder().message(plugin.reason());

        instance<PlaceholderWindow>();
        code = QApplication::exec();
        // The event loop may also end without quit() (the platform closing the last window): the
        // quit hooks run all the same, once.
        if (!quitRequested()) quit(code);
    } catch (const QuitRequest& request) {
        code = request.code;
    }
    setResponder(nullptr);
    return code;
}
