/*
 * Runs the assembled program inside a test and drives its main window with clicks and keys.
 * SetUp() assembles the program without starting it; a test then picks one of the start methods,
 * which prepare the files and databases that start() is to find. startAfresh() replaces the
 * running main window by a new one between the steps of a test, while files and databases stay as
 * they are. The helpers use ASSERT checks, which return only from the helper itself, so a caller
 * that must not go on checks HasFatalFailure().
 */
#include "program/ProgramFixture.h"

#include "app/App.h"
#include "app/Assembly.h"
#include "app/BundlePictures.h"
#include "app/ShellDatabase.h"
#include "app/ShippedFiles.h"
#include "core/Datastore.h"
#include "core/Init.h"
#include "data/upgrade/Setup.h"
#include "labels/LabelServices.h"
#include "labels/Parselabels.h"
#include "net/ServerSocket.h"
#include "platform/Application.h"
#include "platform/widgets/Control.h"
#include "platform/widgets/EditField.h"
#include "platform/widgets/ListBox.h"
#include "platform/widgets/PagePanel.h"
#include "platform/widgets/Window.h"
#include "prefs/ConnectionFile.h"
#include "prefs/CredentialsFile.h"
#include "prefs/PrefsFolder.h"
#include "prefs/SettingsFile.h"
#include "ui/UiTestHelpers.h"
#include "ui/main/RecordOpening.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QTest>

namespace ambrel::program::test {

using namespace Qt::StringLiterals;

// The label state is reset before assembleProgram(), so that the assembly starts without what an
// earlier test left there.
void ProgramFixture::SetUp() {
    ShellFixture::SetUp();
    if (HasFatalFailure()) return;
    responder_.dismissUnchosenMenus();
    parselabels::resetState();
    parselabels::LabelServices::reset();
    app::assembleProgram();
    // The pictures that come with the program, from its folder.
    app::setResourcesFolderForTests(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Resources")));
    // Made afresh after the assembly, as the program makes it.
    delete ui::MainWindow::existingInstance();
}

// The list of server databases is empty unless startOnMariaDb() ran, so server_ is not touched in
// the other tests.
void ProgramFixture::TearDown() {
    parselabels::resetState();
    ShellFixture::TearDown();
    for (const QString& name : serverDatabases_)
        server_->exec(QStringLiteral("drop database if exists `%1`").arg(name));
}

void ProgramFixture::startFirstRun() {
    start();
    ASSERT_TRUE(window().isVisible());
    window().mserversocket().port = 0;
    window().mServerSocket2().port = 0;
}

void ProgramFixture::install() {
    // An installation that a first start made: the shipped files are in its folder.
    ASSERT_TRUE(app::installShippedFiles(QCoreApplication::applicationDirPath(), path(QString())).ok());
    // The settings as the first start writes them: every default (the generated IDs' counters
    // among them), the getting-started window turned off.
    ASSERT_TRUE(init::loadprefs().ok());
    // Set between the load and the save: loadprefs() cannot overwrite it, and saveprefs() puts it
    // into the file that the start reads.
    init::prefsdictionary.setValue(QStringLiteral("startedg"), false);
    ASSERT_TRUE(init::saveprefs().ok());
}

void ProgramFixture::startInstalled() {
    writeEmbeddedConnectionFile();
    install();
    // A failed ASSERT in install() ends only install(), so the failure is looked for here before
    // the program starts.
    if (HasFatalFailure()) return;
    start();
    ASSERT_TRUE(window().isVisible());
    window().mserversocket().port = 0;
    window().mServerSocket2().port = 0;
}

// Creates the four databases under a prefix of their own, saves the connection and the
// credentials, and then starts the program, which has to find its way to the server from those
// files. The backend is checked once more after the start for that reason.
void ProgramFixture::startOnMariaDb() {
    server_ = std::make_unique<testing::MariaDb>();
    const QString prefix = testing::uniqueDatabaseName(QStringLiteral("desk"));
    init::preffolder();
    datastore::server = platform::DatabaseBackend::MySql;
    datastore::host = server_->hostAndPort();
    datastore::dbusername = server_->user();
    datastore::dbpassword = server_->password();
    init::itemsbase = prefix + QStringLiteral("items");
    init::userbase = prefix + QStringLiteral("users");
    init::locbase = prefix + QStringLiteral("loc");
    init::logbase = prefix + QStringLiteral("log");
    // Noted before the databases are made, so that TearDown() drops them even when a later ASSERT
    // ends this method early; "if exists" covers those not made yet.
    serverDatabases_ = {init::itemsbase, init::userbase, init::locbase, init::logbase};
    // Made as the set-up makes them, with their tables.
    init::initialsetup = init::SetupState::CreateDatabases;
    ASSERT_TRUE(databaseutils::initialisedatabasesA());
    // The creating state is held just for the call above; the program is then started as one
    // already set up.
    init::initialsetup = init::SetupState::Ready;
    ASSERT_TRUE(init::savedbaseprefs().ok());
    ASSERT_TRUE(init::savedbasecredentials().ok());
    install();
    if (HasFatalFailure()) return;
    start();
    ASSERT_TRUE(window().isVisible());
    ASSERT_EQ(datastore::server, platform::DatabaseBackend::MySql);
    window().mserversocket().port = 0;
    window().mServerSocket2().port = 0;
}

// Clicks at (3, 3), near the control's top left corner, through real mouse events, so the button's
// own handling runs.
void ProgramFixture::press(QStringView array, int index) {
    platform::Control* button = window().control(array, index);
    ASSERT_NE(button, nullptr) << array.toString().toStdString() << " " << index;
    ui::test::click(*button->widget(), 3, 3);
}

// The keys go to the widget that has the focus, as from a keyboard, so something must have the
// focus first.
void ProgramFixture::press(QKeyCombination keys) {
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    QTest::keyClick(focused, keys.key(), keys.keyboardModifiers());
}

void ProgramFixture::typeInto(platform::Control* field, const QString& text) {
    ASSERT_NE(field, nullptr);
    field->widget()->setFocus();
    // Selects the old text, so that the typed text replaces it. With an empty text nothing is
    // typed and the old text stays, selected.
    QTest::keyClick(field->widget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field->widget(), text);
}

void ProgramFixture::addTwoItemsAUserAndALocation(const QVariant& model) {
    for (const auto& [id, name] : {std::pair{u"A100"_s, u"Cordless drill"_s}, {u"A200"_s, u"Hand saw"_s}}) {
        app::test::execute(
            init::itemsbase,
            u"insert into items (itemfield0, itemfield1, itemfield3, itemfield7) values (?, ?, ?, 'IN')"_s,
            {id, name, model});
    }
    app::test::execute(init::userbase, u"insert into users (userfield0, userfield3) values ('U1', 'Khan')"_s);
    app::test::execute(init::locbase, u"insert into locations (locfield0, locfield1) values ('L1', 'Store')"_s);
    // The rows were inserted directly in the databases, so the program's counts are set by hand.
    // They are right only if the tables were empty before.
    init::numitems = 2;
    init::numusers = init::numlocations = 1;
}

void ProgramFixture::openFromTheRegister(const QString& id) {
    press(Qt::CTRL | Qt::Key_I);
    platform::ListBox& list = window().ListBox1();
    for (int row = 0; row < list.rowCount(); ++row) {
        if (list.cell(row, 0) == id) list.setListIndex(row);
    }
    // A row may have been selected already, so this alone does not prove that the id was found;
    // the last check compares the id on the page that opened.
    ASSERT_GE(list.listIndex(), 0);
    ui::ListBox1_DoubleClick(window());
    ASSERT_EQ(window().TabPanel1().value(), ui::MainWindow::ItemPage);
    ASSERT_EQ(window().Itemfield(0)->text(), id);
}

// The order matters: other windows are closed and waiting events delivered while the main window
// still exists, then it is deleted, and the menu handlers are added before start() makes the next
// one. An empty context leaves the program as it started.
void ProgramFixture::startAfresh(const std::function<void()>& context) {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget != &window() && widget->isVisible() && widget->isWindow()) widget->close();
    }
    platform::resetQuitForTests();
    // What the windows posted to themselves meanwhile (layouts, paints) is delivered first: each
    // control destroyed with events still waiting would look through every waiting event.
    QCoreApplication::sendPostedEvents();
    delete ui::MainWindow::existingInstance();
    // Objects given to deleteLater() would otherwise wait for an event loop and live on into the
    // next start.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    app::App::instance().addMenuHandlers();
    start();
    // Set again after each start, since the new window has server sockets of its own.
    window().mserversocket().port = 0;
    window().mServerSocket2().port = 0;
    platform::runHandler([&] {
        if (context) context();
    });
}

QStringList ProgramFixture::shownWindows() {
    QStringList shown;
    for (const QWidget* widget : QApplication::topLevelWidgets()) {
        if (!widget->isVisible()) continue;
        const auto* window = dynamic_cast<const platform::Window*>(widget);
        shown << (window != nullptr ? window->className() : QString::fromLatin1(widget->metaObject()->className()));
    }
    // Qt promises no order for the top-level widgets; sorted, two lists of the same windows
    // compare equal. Two windows of one class give two entries.
    shown.sort();
    return shown;
}

}  // namespace ambrel::program::test
