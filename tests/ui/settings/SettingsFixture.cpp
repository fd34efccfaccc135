/*
 * Surrounds each settings test with a main window whose navigation and booking services are
 * recording fakes, and acts on the controls as an operator would. Setup puts preferences,
 * handlers, services and serial port names into a known state before it first asks for the main
 * window, and teardown deletes the windows before it resets that state. The helpers send
 * synthesized Qt mouse, key and focus events straight to a control's widget, so its handlers have
 * run by the time a helper returns.
 */
#include "ui/settings/SettingsFixture.h"

#include "app/PluginControls.h"
#include "core/Datastore.h"
#include "core/Init.h"
#include "net/ServerSocket.h"
#include "platform/Text.h"
#include "platform/widgets/PopupMenu.h"
#include "prefs/PasswordHash.h"
#include "prefs/PrefsState.h"
#include "ui/common/CommonControls.h"
#include "ui/common/ProgramLogo.h"
#include "ui/main/MainHandlers.h"
#include "ui/main/MainNavigation.h"
#include "ui/main/MainServices.h"
#include "ui/main/MainWindow.h"
#include "ui/settings/HandheldPorts.h"
#include "ui/settings/SettingsCalls.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>

namespace ambrel::ui::test {

// A personality absent from titles yields an empty list, so the call is logged but the three
// global titles keep their values. Only a list of exactly three replaces them.
void RecordingNavigation::setdatanames(MainWindow&, const QString& personality) {
    calls << QStringLiteral("setdatanames ") + personality;
    const QStringList words = titles.value(personality);
    if (words.size() == 3) {
        init::data1title = words[0];
        init::data2title = words[1];
        init::data3title = words[2];
    }
}

// Logs just whether there was a painter: picture "a" gives "tilepic g a", or "tilepic none a" for
// a null one. Both values go into one arg() call, so a "%1" inside a picture name is not
// substituted again.
void RecordingNavigation::tilepic(MainWindow&, QPainter* g, const QString& pictureName) {
    calls << QStringLiteral("tilepic %1 %2")
                 .arg(g == nullptr ? QStringLiteral("none") : QStringLiteral("g"), pictureName);
}

void RecordingNavigation::setpopup(MainWindow&, platform::PopupMenu& menu, const QString& rowText) {
    selectPopupRow(menu, rowText);
}

void SettingsFixture::SetUp() {
    AppTest::SetUp();
    registerCommonControls();
    const platform::Status plugin = app::loadPlugin(QCoreApplication::applicationDirPath());
    // A fatal failure here skips the test body, but TearDown still runs and must cope with windows
    // that were never built.
    ASSERT_TRUE(plugin.ok()) << plugin.reason().toStdString();
    init::resetPrefsState();
    init::PasswordHash::setIterationsForTests(1000);
    MainHandlers::clear();
    MainServices::reset();
    // The fakes go in after the reset, which would otherwise discard them.
    MainServices::current().navigation = navigation_;
    MainServices::current().booking = booking_;
    resetSettingsCalls();
    handheld::setSerialPortNamesForTests(QStringList());
    // The sharing servers of tests running side by side must not meet on the same ports.
    mainWindow().mserversocket().port = 0;
    mainWindow().mServerSocket2().port = 0;
}

void SettingsFixture::TearDown() {
    // Deleting, rather than closing, keeps the program from quitting.
    delete settings::existingInstance();
    delete MainWindow::existingInstance();
    // Objects waiting on deleteLater() would outlive the test without an event loop, so they are
    // destroyed here, while handlers and services are still in place.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    MainHandlers::clear();
    MainServices::reset();
    resetSettingsCalls();
    handheld::setSerialPortNamesForTests(std::nullopt);
    setProgramLogoProvider({});
    init::PasswordHash::setIterationsForTests(std::nullopt);
    init::resetPrefsState();
    AppTest::TearDown();
}

MainWindow& SettingsFixture::mainWindow() { return MainWindow::instance(); }

// The assertion only leaves this helper; the calling test carries on after a failed press.
void SettingsFixture::press(int index) {
    platform::Control& button = window().Box2(index);
    ASSERT_TRUE(button.widget()->isVisible()) << "Box2 " << index << " is not on screen";
    QWidget& widget = *button.widget();
    const QPointF at(3, 3);
    QMouseEvent down(QEvent::MouseButtonPress, at, widget.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&widget, &down);
    QMouseEvent up(QEvent::MouseButtonRelease, at, widget.mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                   Qt::NoModifier);
    QApplication::sendEvent(&widget, &up);
}

// The result follows the order of this list, not numeric order: with 0 and 2 showing it is {2, 0}.
QList<int> SettingsFixture::visibleButtons() {
    QList<int> shown;
    for (const int index : {23, 18, 2, 20, 16, 17, 19, 21, 28, 29, 30, 3, 25, 24, 0, 1}) {
        if (window().Box2(index).widget()->isVisible()) shown << index;
    }
    return shown;
}

// Sends no focus-out; a test that needs the field left calls leave() afterwards.
void SettingsFixture::type(platform::Control& field, const QString& keys) {
    QWidget& widget = *field.widget();
    QFocusEvent in(QEvent::FocusIn, Qt::OtherFocusReason);
    QApplication::sendEvent(&widget, &in);
    for (const QChar key : keys) {
        Qt::Key code = Qt::Key_unknown;
        QString text(key);
        switch (key.unicode()) {
            case platform::key::Return:
                code = Qt::Key_Return;
                break;
            case platform::key::Tab:
                code = Qt::Key_Tab;
                break;
            case platform::key::Backspace:
                code = Qt::Key_Backspace;
                text.clear();
                break;
            case platform::key::Delete:
                code = Qt::Key_Delete;
                text.clear();
                break;
            case platform::key::Left:
                code = Qt::Key_Left;
                text.clear();
                break;
            case platform::key::Right:
                code = Qt::Key_Right;
                text.clear();
                break;
            default:
                // Qt's letter key codes equal the uppercase characters: 'a' is sent as Key_A while
                // its text stays "a".
                code = static_cast<Qt::Key>(key.toUpper().unicode());
        }
        QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, text);
        QApplication::sendEvent(&widget, &press);
    }
}

void SettingsFixture::leave(platform::Control& field) {
    QFocusEvent out(QEvent::FocusOut, Qt::OtherFocusReason);
    QApplication::sendEvent(field.widget(), &out);
}

}  // namespace ambrel::ui::test
