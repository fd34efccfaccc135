// The handheld reader window driven as the operator drives it, on simulated readers: the reader
// type and port, the downloads of both serial models, the clear, the busy state, the commands that
// hand the scans on, and pictures of its pages.
#include "app/PluginControls.h"
#include "core/Init.h"
#include "core/MainMod.h"
#include "desk/HandheldBatch.h"
#include "details/LookupClient.h"
#include "handheld/support/SimulatedReader.h"
#include "net/Serial.h"
#include "platform/Application.h"
#include "platform/Files.h"
#include "platform/widgets/CheckBox.h"
#include "platform/widgets/EditField.h"
#include "platform/widgets/Grab.h"
#include "platform/widgets/PagePanel.h"
#include "platform/widgets/PopupMenu.h"
#include "platform/widgets/WindowInstance.h"
#include "support/AppTest.h"
#include "ui/common/CommonControls.h"
#include "ui/common/ListWindow.h"
#include "ui/handheld/HandheldPort.h"
#include "ui/handheld/HandheldReaders.h"
#include "ui/handheld/ReaderBatch.h"
#include "ui/handheld/StockRoutines.h"
#include "ui/handheld/mobilewindow.h"
#include "ui/main/BookingScreenCalls.h"
#include "ui/main/HandheldImport.h"
#include "ui/main/MainHandlers.h"
#include "ui/main/MainNavigation.h"
#include "ui/main/MainServices.h"
#include "ui/main/MainWindow.h"
#include "ui/settings/HandheldPorts.h"

#include "support/NeededControls.h"
#include "ui/main/BookingPage.h"

#include <QCoreApplication>
#include <QDir>

#include <memory>

using namespace Qt::StringLiterals;
using Model = ambrel::testing::SimulatedReader::Model;

namespace ambrel::ui {
namespace {

// Drives mobilewindow through its own handlers and checks both ends of the line: what the window
// shows and stores, and what the simulated reader received. A test usually calls simulate(), then
// openImportScreen(), then picks the reader type and the port, and presses members of Box2 with
// click(). The serial port belongs to the main window, and the transfer state is read back as
// dataav, where 0 is idle. Preferences, the reader batch and the lookup client are shared by the
// whole program, so tests set them before use and take back pointers to their local objects.
class ReaderWindowTest : public testing::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        registerCommonControls();
        const platform::Status plugin = app::loadPlugin(QCoreApplication::applicationDirPath());
        // A fatal failure here ends SetUp and the test body is skipped, but TearDown still runs;
        // it copes with windows that were never made.
        ASSERT_TRUE(plugin.ok()) << plugin.reason().toStdString();
        MainHandlers::clear();
        MainServices::reset();
        installHandheldReaders();
        // The stock routines behind the window's commands, as the composition root installs them.
        setReaderBatch(&stockRoutines());
        desk::setHandheldBatch(&readerWindowStamps());
        MainWindow::instance();
        // For its setpopup, which the window's set-up and type rows use.
        MainNavigation::install();
        // Mode 0 is the one that gives the command menu its nine rows; tests that need another
        // mode set it themselves.
        init::prefsdictionary.setValue(u"bookingmode"_s, 0);
        init::prefsdictionary.setValue(u"loanperiod"_s, u"30"_s);
    }
    // Takes things down in the reverse of their dependence: the reader window closes first, then
    // the main window with its serial port goes, and the simulated reader at the far end of the
    // line goes after both.
    void TearDown() override {
        if (mobilewindow* w = mobilewindow::existingInstance()) w->close();
        delete MainWindow::existingInstance();
        // Carries out pending deleteLater calls now. They would otherwise wait for an event loop,
        // and windows from this test could outlive it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        reader_.reset();
        ui::handheld::setSerialPortNamesForTests(std::nullopt);
        resetBookingScreenCalls();
        MainServices::reset();
        AppTest::TearDown();
    }

    // Replaces the current reader, so a reference returned by an earlier call is no longer valid.
    // The reader's port is listed second, after a plain "ttyS0", so a test has to choose it or
    // have it stored.
    testing::SimulatedReader& simulate(Model model, testing::SimulatedReader::Behaviour behaviour = {}) {
        reader_ = std::make_unique<testing::SimulatedReader>(model, behaviour);
        ui::handheld::setSerialPortNamesForTests(QStringList{u"ttyS0"_s, reader_->port()});
        return *reader_;
    }
    // The window as the booking screen's import opens it, kept open while the test drives it.
    mobilewindow& openImportScreen() {
        // Both values are set before the window is made, because its set-up uses them; istartup is
        // back at 0 once the window is open.
        bookingpage::pickTarget(MainWindow::instance()).imposcre = 1;
        mainmod::istartup = 1;
        mobilewindow& w = mobilewindow::instance();
        EXPECT_TRUE(w.buildStatus().ok()) << w.buildStatus().reason().toStdString();
        w.show();
        return w;
    }
    // Goes to the last row first, so that the choice changes even where the wanted type is already
    // the current one. The last row's type is therefore chosen for a moment too, and it stays
    // chosen if no row matches.
    static void chooseType(mobilewindow& w, const QString& type) {
        w.PopupMenu1().setListIndex(w.PopupMenu1().rowCount() - 1);
        for (int row = 0; row < w.PopupMenu1().rowCount(); ++row) {
            if (w.PopupMenu1().row(row) == type) w.PopupMenu1().setListIndex(row);
        }
    }
    // A name that is not in the menu leaves the choice as it was.
    static void choosePort(mobilewindow& w, const QString& port) {
        for (int row = 0; row < w.PopupMenu10().rowCount(); ++row) {
            if (w.PopupMenu10().row(row) == port) w.PopupMenu10().setListIndex(row);
        }
    }
    // Calls the handlers directly, so a disabled or hidden button can be pressed as well. When the
    // mouse-down handler returns true the click ends there and no mouse-up follows.
    static void click(mobilewindow& w, int member) {
        if (w.Box2_MouseDown(member, 0, 0)) return;
        w.Box2_MouseUp(member, 0, 0);
    }
    // Checks that the picture could be saved; it is not compared with an earlier one.
    static void picture(mobilewindow& w, const QString& name) {
        QDir().mkpath(QStringLiteral(AMBREL_PICTURE_FOLDER));
        EXPECT_TRUE(platform::grabToPng(w, QStringLiteral(AMBREL_PICTURE_FOLDER "/") + name + u".png"_s).ok());
    }
    static int page(mobilewindow& w) { return w.control<platform::PagePanel>(u"PagePanel1")->value(); }

    // Owned by the fixture so that a test can remove the reader halfway by resetting it.
    std::unique_ptr<testing::SimulatedReader> reader_;
};

TEST_F(ReaderWindowTest, EachReaderTypeShowsItsPage) {
    simulate(Model::Quenby);
    mobilewindow& w = openImportScreen();
    struct Case {
        QString type;
        int page;
        std::vector<int> buttons;  // the serial page's buttons shown
        bool timeStamps;
    };
    const Case cases[] = {
        {u"Choose A Reader"_s, 2, {}, false},      {u"Other Barcode Reader"_s, 1, {}, false},
        {u"Quenby III/Tarrow II"_s, 2, {}, false}, {u"Quenby I"_s, 0, {32, 33, 34}, true},
        {u"Tarrow"_s, 0, {31, 32}, false},
    };
    EXPECT_EQ(w.PopupMenu1().rowCount(), 5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type.toStdString());
        chooseType(w, c.type);
        EXPECT_EQ(page(w), c.page);
        // The four buttons and the time stamp box are checked on page 0 alone. For example,
        // "Quenby I" must show 32, 33 and 34 and hide 31.
        if (c.page == 0) {
            for (const int member : {31, 32, 33, 34}) {
                EXPECT_EQ(w.Box2(member).visible(),
                          std::find(c.buttons.begin(), c.buttons.end(), member) != c.buttons.end())
                    << member;
            }
            EXPECT_EQ(w.control(u"CheckBox1")->visible(), c.timeStamps);
        }
        QString name = c.type.toLower();
        // Makes a file name of the type: "Quenby III/Tarrow II" becomes "quenby-iii-tarrow-ii". A
        // slash left in would be read as a folder.
        name.replace(u' ', u'-').replace(u'/', u'-');
        picture(w, u"mobilewindow-"_s + name);
    }
}

TEST_F(ReaderWindowTest, OpensOnTheStoredReaderAndPortWithoutTalkingToIt) {
    testing::SimulatedReader& reader = simulate(Model::Quenby);
    // The preferences have to be stored before the window opens, as they decide the type, port and
    // box it starts with.
    init::prefsdictionary.setValue(u"mobilereader"_s, u"Quenby I"_s);
    init::prefsdictionary.setValue(u"quenby"_s, reader.port());
    init::prefsdictionary.setValue(u"quenbytime"_s, true);
    mobilewindow& w = openImportScreen();
    EXPECT_EQ(w.PopupMenu1().text(), u"Quenby I");
    EXPECT_EQ(page(w), 0);
    EXPECT_EQ(w.PopupMenu10().text(), reader.port());
    EXPECT_TRUE(w.control<platform::CheckBox>(u"CheckBox1")->value());
    EXPECT_EQ(mainmod::istartup, 0);
    EXPECT_FALSE(w.control(u"due")->visible());
    EXPECT_FALSE(w.control<platform::EditField>(u"dueback")->text().isEmpty());
    EXPECT_EQ(w.control<platform::PopupMenu>(u"discount")->rowCount(), 11);
    // Opening with a stored port must not send a single byte to the reader.
    EXPECT_TRUE(reader.received().isEmpty());
    picture(w, u"mobilewindow-opened"_s);
}

TEST_F(ReaderWindowTest, TheQuenbyDownloadFillsTheBoxAndItsClockAndClearReachTheReader) {
    testing::SimulatedReader& reader = simulate(Model::Quenby);
    mobilewindow& w = openImportScreen();
    chooseType(w, u"Quenby I"_s);
    choosePort(w, reader.port());
    // The chosen port is stored at once under a key of its own for the reader type, here "quenby"
    // and for the other serial model "tarrow".
    EXPECT_EQ(init::prefsdictionary.text(u"quenby"_s), reader.port());
    ASSERT_TRUE(MainWindow::instance().Serial1().isOpen());

    // An empty reader, twice: its answer is taken each time.
    click(w, 34);
    click(w, 34);
    EXPECT_EQ(responder_.messages(), (QStringList{u"No Data To Download"_s, u"No Data To Download"_s}));

    const QDateTime first(QDate(2026, 12, 15), QTime(9, 30, 0));
    reader.hold({{first, u"9780141036144"_s}, {first.addSecs(12), u"A100"_s}, {first.addSecs(13), u"A1"_s}});
    click(w, 34);
    // Each line is date, time and code, parted by commas: the second scan, 12 seconds after
    // 09:30:00, becomes "15/12/2026,09:30:12,A100".
    EXPECT_EQ(w.scannedLines(), (QStringList{u"15/12/2026,09:30:00,9780141036144"_s, u"15/12/2026,09:30:12,A100"_s,
                                             u"15/12/2026,09:30:13,A1"_s}));
    picture(w, u"mobilewindow-downloaded"_s);

    click(w, 33);
    // Member 33 sets the reader's clock from the test's time, written as twelve digits with a
    // two-digit year.
    EXPECT_EQ(reader.clock(), now_.toString(u"yyMMddHHmmss"_s).toLatin1());
    // Changing the box is enough: it sends the setting to the reader and stores the preference,
    // with no button pressed.
    w.control<platform::CheckBox>(u"CheckBox1")->setValue(true);
    EXPECT_TRUE(reader.timeStamps());
    EXPECT_TRUE(init::prefsdictionary.boolean(u"quenbytime"_s));
    click(w, 32);
    EXPECT_TRUE(reader.held().isEmpty());
    // Still the two messages of the empty downloads, so the clock, the time stamps and the clear
    // reported nothing.
    EXPECT_EQ(responder_.messages().size(), 2);
    EXPECT_EQ(handheldport::handheldState(MainWindow::instance()).dataav, 0);
}

TEST_F(ReaderWindowTest, TheTarrowDownloadAndClearGoThroughTheChosenPort) {
    testing::SimulatedReader& reader = simulate(Model::Tarrow);
    // These scans have no time, so their lines in the box are the bare codes.
    reader.hold({{std::nullopt, u"5012345678900"_s}, {std::nullopt, u"B-22"_s}});
    mobilewindow& w = openImportScreen();
    chooseType(w, u"Tarrow"_s);
    choosePort(w, reader.port());
    EXPECT_EQ(init::prefsdictionary.text(u"tarrow"_s), reader.port());
    // The download is member 31 for this model, where "Quenby I" uses 34; 32 is the clear for
    // both.
    click(w, 31);
    EXPECT_EQ(w.scannedLines(), (QStringList{u"5012345678900"_s, u"B-22"_s}));
    EXPECT_EQ(w.ScreenText(0).text(), u"2 Items");
    click(w, 32);
    // The clear empties the reader and the box together, which is why the next download finds
    // nothing.
    EXPECT_TRUE(reader.held().isEmpty());
    EXPECT_TRUE(w.EditField1().text().isEmpty());
    click(w, 31);
    EXPECT_EQ(responder_.messages(),
              QStringList{u"There are no barcodes in the device. Scan some barcodes and try downloading again."_s});
    // The port is not left open after the exchanges here, unlike with "Quenby I", where choosing
    // the port opens it and keeps it open.
    EXPECT_FALSE(MainWindow::instance().Serial1().isOpen());
}

TEST_F(ReaderWindowTest, ACommandThePortDoesNotTakeIsToldWithTheSystemsCause) {
    testing::SimulatedReader& reader = simulate(Model::Quenby);
    mobilewindow& w = openImportScreen();
    chooseType(w, u"Quenby I"_s);
    choosePort(w, reader.port());
    ASSERT_TRUE(MainWindow::instance().Serial1().isOpen());
    // The reader's end of the line goes away: the system refuses what is written to ours.
    reader_.reset();
    click(w, 33);
    // Must be fatal, since the first message is read next.
    ASSERT_EQ(responder_.messages().size(), 1);
    // Compares the beginning alone, because the text after the second line break is the system's
    // own and can differ between systems.
    EXPECT_TRUE(
        responder_.messages()[0].startsWith(u"Cannot send to the reader\nThe serial port did not take the bytes.\n"_s))
        << responder_.messages()[0].toStdString();
    // A failed command must give the port back, or later exchanges would be refused as busy.
    EXPECT_FALSE(handheldport::port().busy());
}

TEST_F(ReaderWindowTest, WhileAnExchangeRunsEveryOtherIsRefused) {
    testing::SimulatedReader& reader = simulate(Model::Quenby);
    init::prefsdictionary.setValue(u"quenby"_s, reader.port());
    mobilewindow& w = openImportScreen();
    chooseType(w, u"Quenby I"_s);
    // The port counts as busy for as long as this object holds the exchange; resetting it further
    // down ends the exchange and enables the controls again.
    std::optional<ambrel::handheld::ReaderPort::Exchange> running =
        handheldport::port().begin(ambrel::handheld::TransferState::Exchange);
    ASSERT_TRUE(running);
    EXPECT_EQ(handheldport::handheldState(MainWindow::instance()).dataav, 1);
    for (const int member : {31, 32, 33, 34}) EXPECT_FALSE(w.Box2(member).enabled()) << member;
    EXPECT_FALSE(w.control(u"CheckBox1")->enabled());
    EXPECT_FALSE(w.PopupMenu10().enabled());
    picture(w, u"mobilewindow-busy"_s);
    // Code can still press them.
    click(w, 34);
    click(w, 33);
    chooseType(w, u"Tarrow"_s);
    w.PopupMenu10().setListIndex(0);
    click(w, 32);
    const QString busy = u"The reader is busy. Please wait until it has finished and try again."_s;
    // Five actions give four messages, so one of them passes without a word. The last message
    // names the Tarrow because that type was chosen before member 32 was pressed.
    EXPECT_EQ(responder_.messages(),
              (QStringList{busy, busy, busy, u"The Tarrow is resetting please wait 3 seconds and try again"_s}));
    EXPECT_TRUE(reader.received().isEmpty());
    running.reset();
    EXPECT_TRUE(w.Box2(31).enabled());
    EXPECT_EQ(handheldport::handheldState(MainWindow::instance()).dataav, 0);
}

// The main window's driver carries on the exchange that the transfer state asks for; with the port
// idle it listens for a download, and with an exchange running, or no reader port named, it does
// nothing.
TEST_F(ReaderWindowTest, TheMainWindowsDriverCarriesOnWhatTheTransferStateAsksFor) {
    using State = ambrel::handheld::TransferState;
    // The clock command is "I", twelve digits of date and time, and a carriage return.
    const QByteArray clock = "I" + now_.toString(u"yyMMddHHmmss"_s).toLatin1() + "\r";
    const QByteArray soh(1, '\x01');
    struct Case {
        const char* name;
        State state;
        bool portNamed;
        bool timeStamps;
        // What the reader has received in all, including the bytes that the test itself sends
        // before the driver runs.
        QList<QByteArray> commands;
        // The transfer state afterwards: 0 where the driver finished or had nothing to do, 3 where
        // a clear is still asked for because no port is named, 1 where another exchange still
        // holds the port.
        int dataavAfter;
    };
    const Case cases[] = {
        {"no reader port, a clear asked for", State::Clearing, false, false, {}, 3},
        {"no reader port, idle", State::Idle, false, false, {}, 0},
        {"a clear asked for", State::Clearing, true, false, {"C\r", "T\r"}, 0},
        {"time stamps on asked for",
         State::TimeStampSetup,
         true,
         true,
         {soh, "W", clock, "S085B\r", "S0901\r", "T\r"},
         0},
        {"time stamps off asked for", State::TimeStampSetup, true, false, {soh, "W", "S0851\r", "S0900\r", "T\r"}, 0},
        {"the clock asked for", State::ClockSet, true, false, {soh, "W", clock, "T\r"}, 0},
        {"an exchange running", State::Exchange, true, false, {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::SimulatedReader& reader = simulate(Model::Quenby);
        // Connected as the settings connect it: a new reader may have the last one's name.
        init::prefsdictionary.setValue(u"quenby"_s, reader.port());
        // Opens the line by the stored port name, so the name must be stored just before this
        // call.
        handheldport::downloadquenby();
        ASSERT_TRUE(MainWindow::instance().Serial1().isOpen());
        mobilewindow& w = openImportScreen();
        chooseType(w, u"Quenby I"_s);
        init::prefsdictionary.setValue(u"quenbytime"_s, c.timeStamps);
        // The name is taken away after the connection is made, so these cases have an open line
        // and still no reader port named.
        if (!c.portNamed) init::prefsdictionary.setValue(u"quenby"_s, QString());
        ambrel::handheld::ReaderPort& port = handheldport::port();
        std::optional<ambrel::handheld::ReaderPort::Exchange> running =
            c.state == State::Exchange ? port.begin(State::Exchange) : std::nullopt;
        if (c.portNamed && (c.state == State::TimeStampSetup || c.state == State::ClockSet)) {
            // As the start of these exchanges leaves the reader: woken and asked for its attention,
            // its two reply lines on their way to the driver.
            ASSERT_TRUE(port.line().write(soh + "W").ok());
            // Makes sure that the bytes have left before the driver starts, so that the reader's
            // replies are there for it to read.
            port.line().waitForBytesWritten(1000);
        }
        // An exchange has already been begun for State::Exchange, and idle means that nothing is
        // asked for, so neither makes a request.
        if (c.state != State::Exchange && c.state != State::Idle) {
            ASSERT_TRUE(port.request(c.state));
        }
        EXPECT_EQ(handheldport::handheldState(MainWindow::instance()).dataav, static_cast<int>(c.state));
        MainWindow::instance().serialport();
        EXPECT_EQ(reader.commands(), c.commands);
        EXPECT_EQ(handheldport::handheldState(MainWindow::instance()).dataav, c.dataavAfter);
        // The box stays disabled for any state but idle, so also for a clear that was asked for
        // and never carried out.
        EXPECT_EQ(w.control(u"CheckBox1")->enabled(), c.dataavAfter == 0);
        EXPECT_TRUE(responder_.messages().isEmpty());
        // The exchange has to end before the next line can bring the port back to idle.
        running.reset();
        // Needed for the case that ends at 3; the others are idle by now, so the result does not
        // matter and is dropped.
        std::ignore = port.resume(State::Clearing);  // the port left asking, back to idle
        w.close();
    }

    // Idle with a reader port: a download that the reader sends unasked fills the box.
    testing::SimulatedReader& reader = simulate(Model::Quenby);
    init::prefsdictionary.setValue(u"quenby"_s, reader.port());
    handheldport::downloadquenby();
    mobilewindow& w = openImportScreen();
    chooseType(w, u"Quenby I"_s);
    const QDateTime first(QDate(2026, 12, 15), QTime(9, 30, 0));
    reader.hold({{first, u"A100"_s}, {first.addSecs(2), u"B7"_s}});
    reader.sendUnasked();
    // The same call that carries out requests listens when the state is idle, and it sends no
    // command of its own while doing so.
    MainWindow::instance().serialport();
    EXPECT_EQ(w.scannedLines(), (QStringList{u"15/12/2026,09:30:00,A100"_s, u"15/12/2026,09:30:02,B7"_s}));
    EXPECT_TRUE(reader.commands().isEmpty());
    EXPECT_EQ(handheldport::handheldState(MainWindow::instance()).dataav, 0);
}

TEST_F(ReaderWindowTest, TheSecondSetUpAndTheListeningDownloadReachTheReader) {
    testing::SimulatedReader& reader = simulate(Model::Quenby);
    mobilewindow& w = openImportScreen();
    chooseType(w, u"Quenby I"_s);
    choosePort(w, reader.port());
    init::prefsdictionary.setValue(u"quenbytime"_s, true);
    w.dotime2();
    // Here the window itself sends the waking bytes. This set-up ends with "S0905" and sends no
    // clock, where the driver's sends "S0901" after setting it.
    EXPECT_EQ(reader.commands(), (QList<QByteArray>{"\x01", "W", "S085B\r", "S0905\r", "T\r"}));
    EXPECT_TRUE(reader.timeStamps());

    const QDateTime first(QDate(2026, 12, 15), QTime(9, 30, 0));
    reader.hold({{first, u"A100"_s}, {first.addSecs(4), u"A1"_s}});
    reader.sendUnasked();
    w.downloadquenby2();
    EXPECT_EQ(w.scannedLines(), (QStringList{u"15/12/2026,09:30:00,A100"_s, u"15/12/2026,09:30:04,A1"_s}));
    // The count is the five commands of the set-up, unchanged.
    EXPECT_EQ(reader.commands().size(), 5);  // the download was not asked for
    EXPECT_TRUE(responder_.messages().isEmpty());
    EXPECT_EQ(handheldport::handheldState(MainWindow::instance()).dataav, 0);
}

// A lookup service that knows no code.
class UnknownCodes final : public datastore::LookupClient {
public:
    void setProxy(const QString&) override {}
    // Keeps each address asked for, so the size of urls is the number of lookups, and answers with
    // an error page rather than a failed connection.
    Answer getPage(const QString& url, int) override {
        urls << url;
        return {.outcome = Outcome::Page, .page = u"<ErrorMsg>Invalid Asin</ErrorMsg>"_s};
    }
    // Posted requests are counted in the same list as the others.
    Answer postPage(const QString& url, int timeout) override { return getPage(url, timeout); }
    QStringList urls;
};

TEST_F(ReaderWindowTest, TheMissingComponentLookupLeavesTheUnknownCodesInTheBox) {
    UnknownCodes service;
    datastore::setLookupClient(&service);
    mobilewindow& w = openImportScreen();
    // Two codes with an empty line between them, the first with blanks around it and the second
    // behind a date and time.
    w.EditField1().setText(u" A100 \r\r01/02/07,09:30:00,B7\r"_s);
    w.missingcomps();
    // One lookup for each code and none for the empty line. In the box, " A100 " loses its blanks
    // and the second line keeps its time stamp.
    EXPECT_EQ(service.urls.size(), 2);
    EXPECT_EQ(w.EditField1().text(), u"A100\r01/02/07,09:30:00,B7\r"_s);
    EXPECT_EQ(responder_.messages(),
              QStringList{u"The items left in the box to the left were not found automatically"_s});
    EXPECT_EQ(w.ScreenText(5).text(), u"Finished");
    EXPECT_FALSE(w.isClosed());
    // The service is a local object, so it has to be unregistered before the test returns.
    datastore::setLookupClient(nullptr);
}

// Members made at run time take their array's template: the hidden "Clear" button, which raises the
// window's button handlers, and the empty instruction line.
TEST_F(ReaderWindowTest, MembersMadeAtRunTimeTakeTheirArraysTemplate) {
    mobilewindow& w = openImportScreen();
    platform::Control* button = w.newMember("Box2");
    // Fatal, because the pointer is used in each check that follows.
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->index(), 35);  // 0 is "Close"; 34 is the highest
    EXPECT_FALSE(button->visible());
    EXPECT_EQ(button->text(), u"Clear");
    EXPECT_EQ(button->bounds(), QRect(141, 200, 72, 16));
    EXPECT_TRUE(button->handles(platform::Event::MouseDown));
    EXPECT_TRUE(button->handles(platform::Event::MouseUp));
    // The new button must sit on page 0 of the panel, beside the members of its array, and not
    // directly on the window.
    EXPECT_EQ(button->widget()->parentWidget(), w.control<platform::PagePanel>(u"PagePanel1")->container(0));
    platform::Control* text = w.newMember("ScreenText");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->index(), 9);
    EXPECT_TRUE(text->visible());
    EXPECT_TRUE(text->text().isEmpty());
    EXPECT_EQ(text->bounds(), QRect(63, 234, 507, 17));
    EXPECT_EQ(text->textSize(), 12);
    EXPECT_EQ(text->textFont(), u"Arial");
    EXPECT_EQ(text->textColor(), QColor(Qt::black));
    // EditField1 is no array, so no member can be made of it, and asking for one does not spoil
    // the window's build status.
    EXPECT_EQ(w.newMember("EditField1"), nullptr);
    EXPECT_TRUE(w.buildStatus().ok());
}

// The batch processing as the commands reach it (tests/app/StockRoadTest runs the real one).
class RecordingBatch final : public ReaderBatch {
public:
    // Reports success without booking anything, which lets the command run on to its closing
    // message.
    bool batchbooking(mobilewindow&, int direction) override {
        calls << u"batchbooking %1"_s.arg(direction);
        return true;
    }
    void updatecounts(const QString& file) override { calls << u"updatecounts "_s + file; }
    QStringList calls;
};

TEST_F(ReaderWindowTest, TheCommandMenuFollowsTheBookingModeAndHandsTheScansOn) {
    RecordingBatch batch;
    setReaderBatch(&batch);
    mobilewindow& w = openImportScreen();
    struct Case {
        int mode;
        int rows;
    };
    for (const Case& c : {Case{0, 9}, Case{2, 1}, Case{6, 1}, Case{9, 2}, Case{12, 2}}) {
        SCOPED_TRACE(c.mode);
        init::prefsdictionary.setValue(u"bookingmode"_s, c.mode);
        // The menu opens inside the click, so the answer to it has to be arranged beforehand; here
        // it is closed without a choice.
        responder_.dismissUnchosenMenus();
        click(w, 8);
        // The prompt's text has one line for each menu row, so splitting it at line breaks counts
        // the rows.
        EXPECT_EQ(responder_.prompts().back().text.split(u'\n').size(), c.rows);
    }
    responder_.clear();
    init::prefsdictionary.setValue(u"bookingmode"_s, 0);
    // The menu and the message build their words from these titles: "student" appears as
    // "Students" and "teacher" as "Teachers".
    init::data1title = u"student"_s;
    init::data2title = u"teacher"_s;
    responder_.chooseMenuItem(0);
    click(w, 8);
    EXPECT_EQ(responder_.prompts().front().text.split(u'\n').first(), u"Book Students Out to Teachers");
    EXPECT_EQ(responder_.messages(), QStringList{u"Students have been processed"_s});

    responder_.clear();
    w.EditField1().setText(u"  A1\rB2  "_s);
    MainWindow::instance().TabPanel1().setValue(MainWindow::ItemPage);
    responder_.chooseMenuItem(6);  // "Add Items To Stock (Inventory)"
    click(w, 8);
    // The scans are trimmed and each code ends in a carriage return: "  A1\rB2  " is written as
    // "A1\rB2\r".
    EXPECT_EQ(readFile(u"autoimport3.txt"_s), QByteArray("A1\rB2\r"));
    // The main window was put on the item page above, so this shows that the command itself goes
    // to the home page.
    EXPECT_EQ(MainWindow::instance().TabPanel1().value(), MainWindow::HomePage);
    // The first call comes from menu row 0 chosen earlier, the second from row 6, which passes the
    // file's name and not the scans.
    EXPECT_EQ(batch.calls, (QStringList{u"batchbooking 1"_s, u"updatecounts autoimport3.txt"_s}));
    EXPECT_TRUE(w.isClosed());
    // The program must not keep a pointer to the local batch after the test.
    setReaderBatch(nullptr);
}

// A count whose answer was lost is sent again with the same scans: its file is the one the routine
// ran, not a new one; other scans make another file.
TEST_F(ReaderWindowTest, TheSameScansSentAgainLeaveTheirFileAsItWas) {
    RecordingBatch batch;
    setReaderBatch(&batch);
    init::prefsdictionary.setValue(u"bookingmode"_s, 0);
    // Opens the window afresh each time, because the command closes it, and returns the version of
    // the file it leaves behind.
    const auto send = [&](const QString& scans) {
        mobilewindow& w = openImportScreen();
        w.EditField1().setText(scans);
        responder_.chooseMenuItem(6);  // "Add Items To Stock (Inventory)"
        click(w, 8);
        return platform::fileVersion(platform::appPath(u"autoimport3.txt"_s));
    };
    const auto first = send(u"A1\rB2"_s);
    // Without a version the comparison below would prove nothing, as two missing versions are
    // equal.
    ASSERT_TRUE(first);
    EXPECT_EQ(send(u"A1\rB2"_s), first);
    // One changed code, B3 for B2, is enough for the file to be written anew.
    EXPECT_NE(send(u"A1\rB3"_s), first);
    EXPECT_EQ(readFile(u"autoimport3.txt"_s), QByteArray("A1\rB3\r"));
    setReaderBatch(nullptr);
}

TEST_F(ReaderWindowTest, TheImportScreenOpensModallyAndCloseKeepsTheReaderType) {
    simulate(Model::Quenby);
    installHandheldReaders();
    // Has to be registered before the import starts: mobileimport returns once the window is
    // closed, so the checks and the closing happen in this callback.
    responder_.onModal([](QObject* opened) {
        auto* w = dynamic_cast<mobilewindow*>(opened);
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->control(u"due")->visible());
        // Row 2, counted from 0, is "Quenby III/Tarrow II", the type that must be stored after the
        // close.
        w->PopupMenu1().setListIndex(2);
        // Member 0 is "Close"; it ends the modal window and lets mobileimport go on.
        w->Box2_MouseUp(0, 0, 0);
    });
    mainmod::mobileimport(MainWindow::instance(), 1);
    EXPECT_EQ(init::prefsdictionary.text(u"mobilereader"_s), u"Quenby III/Tarrow II");
    // The import leaves nothing set for the next opening: the target mark and istartup are 0 and
    // no window instance remains.
    EXPECT_EQ(bookingpage::pickTarget(MainWindow::instance()).imposcre, 0);
    EXPECT_EQ(mainmod::istartup, 0);
    EXPECT_EQ(mobilewindow::existingInstance(), nullptr);
}

TEST_F(ReaderWindowTest, EveryControlItsHandlersNeedIsInTheRowsOfItsWindow) {
    mobilewindow& w = openImportScreen();
    testing::expectNeededControlsExist(w, {{"src/ui/handheld/mobilewindow.cpp", ""},
                                           {"src/ui/handheld/MobileWindowCommands.cpp", ""},
                                           {"src/ui/handheld/ReaderExchanges.cpp", ""},
                                           {"src/ui/handheld/StockRoutines.cpp", "window."}});
    // StockRoutines.cpp is checked twice because it works on two windows: its "window." controls
    // against the reader window and its "list." controls against the list window.
    testing::expectNeededControlsExist(ListWindow::instance(), {{"src/ui/handheld/StockRoutines.cpp", "list."}});
}

}  // namespace
}  // namespace ambrel::ui
