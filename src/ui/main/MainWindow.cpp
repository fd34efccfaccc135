/*
 * Builds the main window from the control tables, creates its sockets, timers and serial port, and
 * passes its commands to the subsystem providers in MainServices. Construction has a fixed order:
 * the components, then the control groups, then the page-switch guard and the three helper objects
 * that work on the finished window, and last the settings hook and the quit hook. Socket and timer
 * events go either straight to a provider or to a named handler in MainHandlers. The accessors at
 * the end look a control up by name at each call and give references for single controls, but
 * pointers for array members.
 */
#include "ui/main/MainWindow.h"

#include "labels/Parselabels.h"
#include "net/HTTPSocket.h"
#include "net/SMTPSocket.h"
#include "net/Serial.h"
#include "net/ServerSocket.h"
#include "net/TCPSocket.h"
#include "platform/Application.h"
#include "platform/Responder.h"
#include "platform/Timer.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/ContextualMenu.h"
#include "platform/widgets/EditField.h"
#include "platform/widgets/ListBox.h"
#include "platform/widgets/PagePanel.h"
#include "platform/widgets/StaticText.h"
#include "platform/widgets/WindowInstance.h"
#include "prefs/SettingsHooks.h"
#include "ui/common/CalBlock.h"
#include "ui/main/MainEngineFields.h"
#include "ui/main/MainHandlers.h"
#include "ui/main/MainRecordScreen.h"
#include "ui/main/MainServices.h"
#include "ui/main/MainTables.h"
#include "ui/main/MainWindowPreferences.h"

#include <QPointer>

#include <algorithm>

namespace ambrel::ui {

namespace {

// The tables place their controls at fixed window coordinates, so a change of the size here has to
// go together with the positions there. The operator can enlarge the window by 2 pixels each way
// at most.
const platform::WindowSpec kMainWindowAttributes = {
    .name = "main",
    .title = "Orvandel Ambrel",
    .width = 950,
    .height = 600,
    .maxWidth = 952,
    .maxHeight = 602,
    .frame = platform::FrameKind::Textured,
    .background = platform::Rgb{255, 255, 255},
    .closeButton = true,
    .minimizeButton = true,
};

// Turns a failed lookup into an exception that names the control, so that the accessors below can
// return references and their callers need no null test.
template <class T>
T& existing(T* control, const char* name) {
    // Every control that the accessors name is in the window's tables; only a window whose build
    // failed lacks one.
    if (control == nullptr) {
        throw platform::WindowBuildError(QStringLiteral("The main window has no control %1.").arg(QLatin1String(name)));
    }
    return *control;
}

// Fetched anew at each call and not kept in the window, so a provider installed after the window
// was built takes effect with the next command.
MainServices& services() { return MainServices::current(); }

}  // namespace

MainWindow::MainWindow() : Window(kMainWindowAttributes) {
    // Comes before the tables, so that the sockets, timers and serial port exist even when a group
    // below fails and the constructor returns early.
    createComponents();
    // The tables are the same for every main window (literal names, texts and handler names), so
    // they are made once: the window is made anew at each start.
    static const std::vector<Rows> groups = mainControlGroups();
    for (const auto& group : groups) {
        // A group that fails ends the construction here: later groups are not added, and the
        // guard, the helper objects and both hooks are not set. An accessor for a control that is
        // absent then throws.
        if (!addControls(group).ok()) return;
    }
    // No page replaces the layout being edited while the operator keeps it ("Save any changes?"
    // answered Cancel), whoever asks for the switch; and a record page is saved as it is left, by
    // every command that leaves it, before anything replaces it.
    TabPanel1().setSwitchGuard([this](int) {
        // Asked first, whichever page is shown. With layout editing off it answers true at once,
        // and the record tests below decide.
        if (!leaveLayoutEditing()) return false;
        const int shown = TabPanel1().value();
        // A switch that the save itself makes (a refused add shows the opening screen) goes ahead; a
        // save that failed keeps its page in view, edits and all.
        const RecordPageState& record = recordPageState(*this);
        // Without the test of saving, a switch made in the middle of a save could find update or
        // newrec still at 1 and call leaveRecord again from inside the first call.
        if (record.saving || (shown != ItemPage && shown != UserPage && shown != LocationPage)) return true;
        // With update 1 and newrec 0 the bracket is false, so leaveRecord runs and its answer
        // decides. With both at 0 the bracket is true and the page changes without a save.
        return (record.update != 1 && record.newrec != 1) || leaveRecord();
    });
    // The three helpers take the window by reference, so they are made only once its controls are
    // in place.
    preferences_ = std::make_unique<MainWindowPreferences>(*this);
    recordScreen_ = std::make_unique<MainRecordScreen>(*this);
    engineFields_ = std::make_unique<MainEngineFields>(*this);
    // Loading a personality's settings applies its record words to this window.
    init::settingsHooks().setdatanames = [this](const QString& personality) { setdatanames(personality); };
    // Every way out (this window's Close, the Quit item, a refused log-on, a failure) saves the
    // record on screen and the settings, once, on the one quit road.
    platform::addQuitHook([window = QPointer<MainWindow>(this)] {
        // The hook is not withdrawn when the window goes, so it holds a QPointer, which turns null
        // on destruction, where a plain pointer would dangle.
        if (window) services().navigation->Event_Close(*window);
    });
}

// The hook captured this window, so it must not outlast it: settings loaded later would call into
// a destroyed object. There is one such hook, which allows for one main window at a time.
MainWindow::~MainWindow() { init::settingsHooks().setdatanames = nullptr; }

MainWindow& MainWindow::instance() { return platform::instance<MainWindow>(); }

MainWindow* MainWindow::existingInstance() { return platform::existingInstance<MainWindow>(); }

// The components are created with this window as their Qt parent, which deletes them, so the
// destructor does not. The connections name the window as context object and therefore end with
// it.
void MainWindow::createComponents() {
    TCPSocket1_ = new HTTPSocket(this);
    TCPSocket1_->address = QString();
    TCPSocket1_->port = 80;
    TCPSocket1_->yield = false;
    // The socket needs an answer from this one, so it is a callback with a result and not a
    // signal. The provider can hand back the name and the password through the two references.
    TCPSocket1_->onAuthenticationRequired(
        [this](const QString& realm, const QUrl& page, QString& name, QString& password) {
            return services().lookup->TCPSocket1_AuthenticationRequired(*this, realm, page, name, password);
        });
    connect(TCPSocket1_, &HTTPSocket::Error, this,
            [this](int code) { platform::runHandler([&] { services().lookup->TCPSocket1_Error(*this, code); }); });
    connect(TCPSocket1_, &HTTPSocket::PageReceived, this,
            [this](const QString& url, int status, const QString& headers, const QString& content) {
                platform::runHandler(
                    [&] { services().lookup->TCPSocket1_PageReceived(*this, url, status, headers, content); });
            });

    Timer1_ = new platform::Timer(this);
    Timer1_->setPeriod(2000);
    // The action cannot run until other code sets another mode; the period above is then already
    // in place.
    Timer1_->setMode(platform::Timer::Off);
    Timer1_->onAction([this] {
        platform::EventArgs args;
        MainHandlers::call(MainHandlers::kTimer1Action, *this, args);
    });

    // The handheld routines choose the port and replace these settings before they open it.
    Serial1_ = new Serial(this);
    // These are codes, not plain rates or counts, so a new setting needs its code: 6 and not 4800.
    Serial1_->baud = 6;    // 4800
    Serial1_->bits = 3;    // 8
    Serial1_->parity = 2;  // even
    Serial1_->stop = 0;    // 1
    Serial1_->xon = false;
    Serial1_->cts = false;
    Serial1_->dtr = false;

    // Member 0 of the serversock array and the one member that this window makes; serversock()
    // gives null for every other index.
    serversock0_ = new TCPSocket(this);
    serversock0_->address = QString();
    serversock0_->port = 80;
    // The connections below copy this lambda, because the local is gone by the time a signal
    // arrives. The index 0 in the arguments tells the handler which array member raised the event.
    auto raise = [this](std::string_view handler) {
        platform::runHandler([&] {
            platform::EventArgs args{.index = 0};
            MainHandlers::call(handler, *this, args);
        });
    };
    connect(serversock0_, &QTcpSocket::readyRead, this, [raise] { raise(MainHandlers::kServersockDataAvailable); });
    connect(serversock0_, &QTcpSocket::connected, this, [raise] { raise(MainHandlers::kServersockConnected); });

    // Both servers share the descriptors the rest of the program leaves them.
    mserversocket_ = new ServerSocket(this, services().sharing->descriptors());
    // Nothing here tells either server to listen; the ports are only noted. They must differ (2080
    // and 2081) for both servers to run at once.
    mserversocket_->port = 2080;
    mserversocket_->minimumSocketsAvailable = 1;
    mserversocket_->maximumSocketsConnected = 1000;
    mserversocket_->onAddSocket([this] { return services().sharing->mserversocket_AddSocket(*this); });
    // Fetched once, here, as are the descriptors, while the callback above asks the current
    // provider each time. A sharing provider must therefore be installed before the window is
    // built if its reply and descriptors are to be used.
    mserversocket_->busyReply = services().sharing->mserversocket_BusyReply();
    connect(mserversocket_, &ServerSocket::Error, this, [this](const QString& reason) {
        reportServerFailure(QStringLiteral("The web booking server"), *mserversocket_, reason);
    });

    mServerSocket2_ = new ServerSocket(this, services().sharing->descriptors());
    mServerSocket2_->port = 2081;
    mServerSocket2_->minimumSocketsAvailable = 1;
    mServerSocket2_->maximumSocketsConnected = 1000;
    mServerSocket2_->onAddSocket([this] { return services().sharing->mServerSocket2_AddSocket(*this); });
    mServerSocket2_->busyReply = services().sharing->mServerSocket2_BusyReply();
    // Only this server has a peer check; the web booking server above takes none. The provider
    // answers from the peer's address at each call.
    mServerSocket2_->onCheckPeer(
        [this](const QHostAddress& peer) { return services().sharing->mServerSocket2_CheckPeer(*this, peer); });
    connect(mServerSocket2_, &ServerSocket::Error, this, [this](const QString& reason) {
        reportServerFailure(QStringLiteral("The IP share"), *mServerSocket2_, reason);
    });

    TCPSocket2_ = new SMTPSocket(this);
    TCPSocket2_->address = QString();
    // Port 0 is no port to connect to, so the code that sends mail has to set the address and the
    // port first.
    TCPSocket2_->port = 0;

    // Repeats without effect: it has no handler.
    Timer2_ = new platform::Timer(this);
    // It can still be reached by name, through component().
    Timer2_->setPeriod(1000);
    Timer2_->setMode(platform::Timer::Multiple);
}

void MainWindow::reportServerFailure(const QString& server, const ServerSocket& socket, const QString& reason) {
    // A server that stays silent about a port it cannot open looks as if it ran.
    platform::runHandler([&] {
        // The reason is filled in last, so that a percent sign and digit within it are not taken
        // for a place marker by a later arg. For the second server the text begins "The IP share
        // cannot listen on port 2081".
        platform::responder().message(
            QStringLiteral("%1 cannot listen on port %2: %3").arg(server).arg(socket.port).arg(reason));
    });
}

void MainWindow::onOpen() { services().navigation->Event_Open(*this); }

// True keeps the window open. The quit test stands first, so during a quit leaveLayoutEditing is
// not even called and cannot hold things up. With editing off leaveLayoutEditing gives true, so
// the result is false and the window closes.
bool MainWindow::onCancelClose() {
    // The operator who called off "Save any changes?" stays; a quit under way goes on regardless.
    return !platform::quitRequested() && !leaveLayoutEditing();
}

void MainWindow::onClose() {
    // Closing the main window ends the program; the quit saves what is on screen.
    platform::quit(0);
}

// The new member starts as a copy of the template's row, with its place and page, so the caller
// has to move it if it is to stand elsewhere. Callers must allow for null, which an unknown array
// name gives.
platform::Control* MainWindow::newMember(std::string_view array) {
    std::optional<platform::ControlSpec> row = arrayTemplate(array);
    return row ? addMember(*row) : nullptr;
}

TCPSocket* MainWindow::serversock(int index) const { return index == 0 ? serversock0_ : nullptr; }

// The array serversock is tested before the index is, since it alone takes one; the other names
// exist only without an index. So serversock with index 0 gives the socket, but Timer1 with index
// 0 gives null. Names must match exactly, capitals included.
QObject* MainWindow::component(QStringView name, int index) const {
    if (name == u"serversock") return serversock(index);
    if (index != platform::kNoIndex) return nullptr;
    if (name == u"TCPSocket1") return TCPSocket1_;
    if (name == u"TCPSocket2") return TCPSocket2_;
    if (name == u"mserversocket") return mserversocket_;
    if (name == u"mServerSocket2") return mServerSocket2_;
    if (name == u"Timer1") return Timer1_;
    if (name == u"Timer2") return Timer2_;
    if (name == u"Serial1") return Serial1_;
    return nullptr;
}

// Methods.
void MainWindow::updateornot() { services().records->updateornot(*this); }
// updateornot returns nothing, so success is read from the flags afterwards: a flag still at 1
// means that the edits are still open. If update goes from 1 to 0 and newrec is 0, the result is
// true; if update stays 1, it is false and the switch guard keeps the page.
bool MainWindow::leaveRecord() {
    updateornot();
    const RecordPageState& record = recordPageState(*this);
    return record.update != 1 && record.newrec != 1;
}
void MainWindow::getitemlist(const QString& sql) { services().records->getitemlist(*this, sql); }
void MainWindow::resetbookingscreen() { services().booking->resetbookingscreen(*this); }
void MainWindow::serialinc(const QString& kind, platform::Database& db) {
    services().records->serialinc(*this, kind, db);
}
void MainWindow::setpopup(platform::PopupMenu& menu, const QString& rowText) {
    services().navigation->setpopup(*this, menu, rowText);
}
void MainWindow::dofind() { services().records->dofind(*this); }
void MainWindow::groupdelete() { services().records->groupdelete(*this); }
void MainWindow::enableparts() { services().records->enableparts(*this); }
void MainWindow::enablefields() { services().records->enablefields(*this); }
void MainWindow::tilepic(QPainter* g, const QString& pictureName) {
    services().navigation->tilepic(*this, g, pictureName);
}
void MainWindow::popupdatafillitems() { services().records->popupdatafillitems(*this); }
void MainWindow::dopreferences(const QString& menuText) { services().navigation->dopreferences(*this, menuText); }
void MainWindow::dobuttons(int command) { services().navigation->dobuttons(*this, command); }
void MainWindow::doeditlayouts(int command, const QString& text) {
    services().layouts->doeditlayouts(*this, command, text);
}
// The edit mode is tested first, so with editing off the answer is true without a call to the
// provider. With editing on, the provider's answer stands, and false means that the operator
// stays; the switch guard and onCancelClose both rely on that.
bool MainWindow::leaveLayoutEditing(LeavingEdits leaving) {
    return !parselabels::editmode || services().layouts->leaveLayoutEditing(*this, leaving);
}
void MainWindow::getlocationlist(const QString& sql) { services().records->getlocationlist(*this, sql); }
void MainWindow::buttonlayers(int button) { services().records->buttonlayers(*this, button); }
void MainWindow::buttonitems(int button) { services().records->buttonitems(*this, button); }
void MainWindow::setdatanames(const QString& personality) { services().navigation->setdatanames(*this, personality); }
void MainWindow::doitemslayer(int detailView) { services().records->doitemslayer(*this, detailView); }
void MainWindow::shippinglabel(int document) { services().booking->shippinglabel(*this, document); }
void MainWindow::multiitemmodeendbatch() { services().booking->multiitemmodeendbatch(*this); }
// Ends in the provider's endbatch, whereas the overload without arguments calls its
// multiitemmodeendbatch.
void MainWindow::multiitemmodeendbatch(const QString& userId, const QString& number) {
    services().booking->endbatch(*this, userId, number);
}
void MainWindow::goback() { services().navigation->goback(*this); }
void MainWindow::printcurrentitem(int which) { services().layouts->printcurrentitem(*this, which); }
void MainWindow::bookingsetup() { services().booking->bookingsetup(*this); }
void MainWindow::printcurrentlayout(const QString& layoutName) {
    services().layouts->printcurrentlayout(*this, layoutName);
}
void MainWindow::showpopular(const QString& menuText) { services().layouts->showpopular(*this, menuText); }
void MainWindow::serialport() { services().handhelds->serialport(*this); }
void MainWindow::portload() { services().handhelds->portload(*this); }

// Controls.
platform::PagePanel& MainWindow::TabPanel1() const {
    // The name stands twice, once for the lookup and once for the text of the exception. Both have
    // to follow a renaming in the tables.
    return existing(control<platform::PagePanel>(u"TabPanel1"), "TabPanel1");
}
platform::StaticText& MainWindow::Toplabel() const {
    return existing(control<platform::StaticText>(u"Toplabel"), "Toplabel");
}
platform::EditField& MainWindow::Search() const { return existing(control<platform::EditField>(u"Search"), "Search"); }
platform::StaticText& MainWindow::findtext() const {
    return existing(control<platform::StaticText>(u"findtext"), "findtext");
}
platform::Button& MainWindow::MenuButton() const {
    return existing(control<platform::Button>(u"MenuButton"), "MenuButton");
}
platform::ContextualMenu& MainWindow::NavMenu() const {
    return existing(control<platform::ContextualMenu>(u"NavMenu"), "NavMenu");
}
platform::EditField& MainWindow::itemid() const { return existing(control<platform::EditField>(u"itemid"), "itemid"); }
platform::EditField& MainWindow::userid() const { return existing(control<platform::EditField>(u"userid"), "userid"); }
platform::ListBox& MainWindow::ListBox1() const {
    return existing(control<platform::ListBox>(u"ListBox1"), "ListBox1");
}
platform::ListBox& MainWindow::ListBox2() const {
    return existing(control<platform::ListBox>(u"ListBox2"), "ListBox2");
}
platform::Canvas& MainWindow::Canvas6() const { return existing(control<platform::Canvas>(u"Canvas6"), "Canvas6"); }
// The array accessors skip existing(), because an index without a member is an ordinary case here;
// callers test for null.
platform::EditField* MainWindow::Itemfield(int index) const {
    return control<platform::EditField>(u"Itemfield", index);
}
// The indexes have gaps: the user page's table makes members 5, 8, 9 and 11 but no 6, 7 or 10, so
// a loop over them must be ready for null.
platform::EditField* MainWindow::Userfield(int index) const {
    return control<platform::EditField>(u"Userfield", index);
}
// A caption does not share its field's index: on the user page caption 10 stands beside Userfield
// 1, and caption 25 beside Userfield 18.
platform::StaticText* MainWindow::Fieldlabel(int index) const {
    return control<platform::StaticText>(u"Fieldlabel", index);
}
platform::StaticText* MainWindow::ScreenText(int index) const {
    return control<platform::StaticText>(u"ScreenText", index);
}
// The user page's copycat9 is a single control with the digit in its name, not member 9 of this
// array, so this accessor does not find it.
platform::StaticText* MainWindow::copycat(int index) const { return control<platform::StaticText>(u"copycat", index); }
CalBlock* MainWindow::CalBlock1(int index) const { return control<CalBlock>(u"CalBlock1", index); }

}  // namespace ambrel::ui
