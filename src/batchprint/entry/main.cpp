// ambrel-print LAYOUT [--csv FILE | --database NAME] --pdf OUT: a layout printed into a PDF file,
// with the program's settings, databases and barcodes and none of its windows.
#include "batchprint/BatchPrint.h"
#include "batchprint/ConsoleResponder.h"
#include "platform/Application.h"
#include "plugin/binding/PluginLoader.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <cstdio>

using namespace ambrel;

int main(int argc, char** argv) {
    // Fonts and pictures without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Ambrel"));
    QGuiApplication::setOrganizationName(QStringLiteral("Ambrel"));
    batchprint::ConsoleResponder console;
    platform::setResponder(&console);

    int code = 0;
    try {
        const auto options = batchprint::readArguments(QCoreApplication::arguments().mid(1));
        if (!options) {
            console.message(options.reason());
            code = 2;
        } else {
            // Without the plug-in the labels come without barcodes, as in the program.
            if (const auto plugin = labelcodes::PluginLoader::instance().load(QCoreApplication::applicationDirPath());
                !plugin)
                console.message(plugin.reason());
            batchprint::startEngine();
            if (const platform::Status printed = batchprint::printToPdf(*options); !printed) {
                console.message(printed.reason());
                code = 1;
            }
        }
    } catch (const platform::QuitRequest& request) {
        code = request.code == 0 ? 1 : request.code;
    }
    platform::setResponder(nullptr);
    return code;
}
