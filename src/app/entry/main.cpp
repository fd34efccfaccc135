#include "app/PluginLoader.h"
#include "platform/Application.h"
#include "platform/Responder.h"
#include "platform/widgets/ControlKinds.h"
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

// The plug-in's controls join the kinds that window tables may name; its factory takes the parent
// widget and gives the new widget.
void registerPluginControls(const ambrel::app::PluginLoader& loader) {
    for (const char* name : {"Box"}) {
        if (auto factory = loader.controlFactory(QString::fromLatin1(name))) {
            registerWidgetKind(name, [factory](QWidget* parent) { return static_cast<QWidget*>(factory(parent)); });
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Ambrel"));
    QApplication::setOrganizationName(QStringLiteral("Ambrel"));

    DialogResponder dialogs;
    setResponder(&dialogs);

    int code = 0;
    try {
        auto& loader = ambrel::app::PluginLoader::instance();
        const auto plugin = loader.load(QCoreApplication::applicationDirPath());
        if (!plugin) responder().message(plugin.reason());
        registerPluginControls(loader);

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
