/*
 * Builds the application shell for one test and takes it down again. SetUp resets the process-wide
 * state, puts one recorder in place of the main window's subsystems and has the App install its
 * services; TearDown deletes the windows and resets that state for the next test. A test that
 * wants an installation already in place writes the connection file before it calls start().
 */
#include "app/ShellFixture.h"

#include "app/App.h"
#include "app/BundlePictures.h"
#include "app/PluginControls.h"
#include "app/ShellCalls.h"
#include "app/splashscreen.h"
#include "data/BusyMessage.h"
#include "data/Connections.h"
#include "labels/ShippedLayouts.h"
#include "net/ServerSocket.h"
#include "platform/Files.h"
#include "platform/Responder.h"
#include "platform/widgets/WindowInstance.h"
#include "prefs/PasswordHash.h"
#include "prefs/PrefsState.h"
#include "ui/common/AnswerWindow.h"
#include "ui/common/CommonControls.h"
#include "ui/common/ListWindow.h"
#include "ui/common/ListWindowHost.h"
#include "ui/common/ProgramLogo.h"
#include "ui/common/booking.h"
#include "ui/common/started.h"
#include "ui/dbconnect/Dbaseconnect.h"
#include "ui/main/MainHandlers.h"
#include "ui/main/MainServices.h"
#include "ui/main/MainWindow.h"
#include "ui/main/NavigationLinks.h"
#include "ui/settings/HandheldPorts.h"
#include "ui/settings/SettingsCalls.h"
#include "ui/settings/settings.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>

namespace ambrel::app::test {

namespace {

// Deleting null does nothing, so a window that the test never opened needs no check.
template <class T>
void remove(T* window) {
    delete window;
}

}  // namespace

void ShellFixture::SetUp() {
    AppTest::SetUp();
    ui::registerCommonControls();
    const platform::Status plugin = loadPlugin(QCoreApplication::applicationDirPath());
    // A failure here ends SetUp and skips the test body, yet TearDown still runs, so it has to
    // cope with a shell that is only partly set up.
    ASSERT_TRUE(plugin.ok()) << plugin.reason().toStdString();
    init::resetPrefsState();
    init::PasswordHash::setIterationsForTests(1000);
    ui::MainHandlers::clear();
    ui::MainServices::reset();
    // One object stands behind all four interfaces, so calls to different subsystems land in a
    // single list in the order they were made.
    ui::MainServices::current().navigation = commands_;
    ui::MainServices::current().layouts = commands_;
    ui::MainServices::current().booking = commands_;
    ui::resetSettingsCalls();
    resetShellCalls();
    // An empty list means no ports at all, so a test does not depend on the machine's own;
    // TearDown passes nullopt instead.
    ui::handheld::setSerialPortNamesForTests(QStringList());
    setResourcesFolderForTests(path(QStringLiteral("Resources")));
    App::instance().installServices();
    // After the record commands that App::installServices installs (the item details).
    ui::MainServices::current().records = commands_;
    // The sharing servers of tests running side by side must not meet on the same ports.
    mainWindow().mserversocket().port = 0;
    mainWindow().mServerSocket2().port = 0;
}

void ShellFixture::TearDown() {
    remove(ui::ListWindow::existingInstance());
    remove(ui::booking::existingInstance());
    remove(splashscreen::existingInstance());
    remove(platform::existingInstance<ui::AnswerWindow>());
    remove(platform::existingInstance<ui::started>());
    remove(platform::existingInstance<dbaseconnect>());
    remove(ui::settings::existingInstance());
    remove(ui::MainWindow::existingInstance());
    // Objects handed to deleteLater wait for an event loop, and none runs here. Sending their
    // events now destroys them before the connections and hooks below are reset.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    databaseutils::resetConnections();
    databaseutils::setBusyMessage(nullptr);
    platform::setPromptWatch(nullptr);
    ui::setListWindowHost(nullptr);
    ui::setProgramLogoProvider({});
    ui::setMagnifierProvider({});
    ui::MainHandlers::clear();
    ui::MainServices::reset();
    ui::resetNavigationLinks();
    ui::resetSettingsCalls();
    resetShellCalls();
    ui::handheld::setSerialPortNamesForTests(std::nullopt);
    setResourcesFolderForTests(QString());
    init::PasswordHash::setIterationsForTests(std::nullopt);
    init::resetPrefsState();
    AppTest::TearDown();
}

ui::MainWindow& ShellFixture::mainWindow() { return ui::MainWindow::instance(); }

void ShellFixture::start() { App::instance().Event_Open(); }

void ShellFixture::writeEmbeddedConnectionFile() {
    ASSERT_TRUE(QDir(folder_.path()).mkpath(QStringLiteral("Preferences")));
    // Host, back end 0, then the defaults for every name.
    writeFile(QStringLiteral("Preferences/AMdbase.prf"), "\n0\n");
    // Without this record a start would take the layouts as never offered, copy them into the
    // folder and show a message about it.
    recordShippedLayoutsOffered();
}

void ShellFixture::recordShippedLayoutsOffered() {
    ASSERT_TRUE(QDir(folder_.path()).mkpath(QStringLiteral("Preferences")));
    parselabels::LayoutRecord offered;
    const QDir shipped(parselabels::shippedLayoutsFolder());
    QDirIterator layouts(shipped.path(), QDir::Files, QDirIterator::Subdirectories);
    while (layouts.hasNext()) {
        const QString layout = layouts.next();
        // The key is the path below the shipped folder, such as "Popular Reports/Item List", and
        // the value the SHA-256 of the file's bytes in hex. A file that cannot be read is hashed
        // as empty.
        offered[shipped.relativeFilePath(layout)] = QString::fromLatin1(
            QCryptographicHash::hash(platform::readBinaryFile(layout).valueOr(QByteArray()), QCryptographicHash::Sha256)
                .toHex());
    }
    // A missing or empty shipped folder would otherwise pass unnoticed as a record that names
    // nothing.
    ASSERT_FALSE(offered.empty());
    writeFile(QStringLiteral("Preferences/AMlayouts.prf"), parselabels::layoutRecordBytes(offered));
}

}  // namespace ambrel::app::test
