/*
 * Runs the handheld reader window: it builds the controls from a row table, shows those that suit
 * the chosen reader type and keeps the port and time stamp choices in the preferences. Choosing a
 * reader in PopupMenu1 decides through readerType() which page and buttons show, and how a later
 * choice in PopupMenu10 is stored. The port and check box handlers do nothing while
 * mainmod::istartup is nonzero; onOpen restores the stored choices first and clears that flag
 * last. Exchanges run through handheldport, whose transfer state decides whether the controls that
 * start them are enabled.
 */
#include "ui/handheld/mobilewindow.h"

#include "core/Datastore.h"
#include "core/Init.h"
#include "core/MainMod.h"
#include "handheld/ScanLines.h"
#include "mainmod/DueBackDate.h"
#include "platform/Dates.h"
#include "platform/Responder.h"
#include "platform/Text.h"
#include "platform/Timer.h"
#include "platform/widgets/CheckBox.h"
#include "platform/widgets/EditField.h"
#include "platform/widgets/PagePanel.h"
#include "platform/widgets/PopupMenu.h"
#include "platform/widgets/ProgressBar.h"
#include "platform/widgets/StaticText.h"
#include "platform/widgets/WindowInstance.h"
#include "ui/common/CalBlock.h"
#include "ui/common/ProgramLogo.h"
#include "ui/handheld/HandheldPort.h"
#include "ui/handheld/MobileWindowRows.h"
#include "ui/handheld/ReaderTypes.h"
#include "ui/main/BookingPage.h"
#include "ui/main/MainWindow.h"
#include "ui/main/NavigationLinks.h"
#include "ui/settings/HandheldPorts.h"

#include <QPainter>
#include <QPainterPath>

namespace ambrel::ui {

namespace {

bool namesPort(const QString& port) { return ui::handheld::namesPort(port); }

}  // namespace

// The accessors below find controls by the names given in these rows, so a name changed in the
// rows must change there too.
mobilewindow::mobilewindow() : Window(mobileWindowAttributes()) {
    std::ignore = addControls(mobileWindowRows());
    // Off, and nothing switches it on.
    timer_ = new platform::Timer(this);
    timer_->setPeriod(30000);
    timer_->setMode(platform::Timer::Off);
    timer_->onAction([this] { Timer1_Action(); });
}

mobilewindow& mobilewindow::instance() { return platform::instance<mobilewindow>(); }

mobilewindow* mobilewindow::existingInstance() { return platform::existingInstance<mobilewindow>(); }

platform::EditField& mobilewindow::EditField1() const { return need<platform::EditField>(u"EditField1"); }

// Split afresh from the box at each call, so lines typed, pasted or deleted since the last call
// count.
QStringList mobilewindow::scannedLines() const { return ambrel::handheld::scanLines(EditField1().text()); }

platform::PopupMenu& mobilewindow::PopupMenu1() const { return need<platform::PopupMenu>(u"PopupMenu1"); }

platform::PopupMenu& mobilewindow::PopupMenu10() const { return need<platform::PopupMenu>(u"PopupMenu10"); }

platform::Control& mobilewindow::Box2(int index) const { return need(u"Box2", index); }

platform::Control& mobilewindow::ScreenText(int index) const { return need(u"ScreenText", index); }

platform::Control* mobilewindow::newMember(std::string_view array) {
    std::optional<platform::ControlSpec> row = mobileArrayTemplate(array);
    return row ? addMember(*row) : nullptr;
}

// The row texts double as keys: readerType() finds the type again by the text chosen here.
void mobilewindow::PopupMenu1_Open() {
    for (const ReaderType& type : readerTypes()) PopupMenu1().addRow(type.text);
    PopupMenu1().setListIndex(0);
}

const ReaderType* mobilewindow::readerType() const { return findReaderType(PopupMenu1().text()); }

// A reader without a serial model only switches the page; the serial controls keep the state they
// had.
void mobilewindow::PopupMenu1_Change() {
    const ReaderType* type = readerType();
    if (type == nullptr) return;
    need<platform::PagePanel>(u"PagePanel1").setValue(type->page);
    if (type->model != SerialModel::None) {
        const bool quenby = type->model == SerialModel::Quenby;
        ScreenText(3).setText(quenby ? QString() : type->instructions);
        // Members 33 and 34 show for the Quenby model and 31 for the other serial model, so the
        // two sets never show together.
        for (const int member : {33, 34}) Box2(member).setVisible(quenby);
        Box2(31).setVisible(!quenby);
        // Both serial models can clear their memory.
        Box2(32).setVisible(true);
        need(u"CheckBox1").setVisible(quenby);
        ScreenText(6).setVisible(quenby);
        ScreenText(8).setVisible(quenby);
    }
    EditField1().setFocus();
    // During start-up the port is left alone, since onOpen picks it after the reader type. Later
    // the port last stored under this type's own preference key is chosen.
    if (type->model != SerialModel::None && mainmod::istartup == 0) {
        MainWindow::instance().setpopup(PopupMenu10(), init::prefsdictionary.text(type->portSetting));
    }
}

void mobilewindow::PopupMenu10_Change() {
    if (mainmod::istartup != 0) return;
    const ReaderType* type = readerType();
    const QString port = PopupMenu10().text();
    if (type != nullptr && type->model == SerialModel::Quenby) {
        // These cases neither replace the stored port nor start a download.
        if (port.isEmpty() || platform::sameText(port, u"Not Connected") || datastore::startingup) return;
        // Asked before the preference is written, so a choice refused during an exchange leaves
        // the stored port as it was.
        if (tellIfBusy()) return;
        init::prefsdictionary.setValue(QStringLiteral("quenby"), port);
        handheldport::downloadquenby();
        return;
    }
    // On this path a choice is only stored; no download follows.
    if (tellIfBusy()) return;
    init::prefsdictionary.setValue(QStringLiteral("tarrow"), port);
}

void mobilewindow::CheckBox1_Action() {
    // The start-up test keeps the value restored in onOpen from being written back and from
    // starting an exchange.
    if (handheldport::port().busy() || mainmod::istartup != 0) return;
    auto& box = need<platform::CheckBox>(u"CheckBox1");
    box.setEnabled(false);
    init::prefsdictionary.setValue(QStringLiteral("quenbytime"), box.value());
    dotime();
    // If dotime() left an exchange running, the box stays disabled here and transferStateChanged
    // enables it once the port is idle.
    box.setEnabled(!handheldport::port().busy());
}

void mobilewindow::Timer1_Action() {
    ScreenText(0).setText(QStringLiteral("Data"));
    need<platform::ProgressBar>(u"ProgressBar1").setValue(0);
    platform::responder().message(
        QStringLiteral("The Orvandel Handheld Is Not Connected, not in download mode, or Is Powered Down"));
}

// On a canvas 30 wide the shape is 60 wide, so its right corners begin to curve at 52.5, outside
// the canvas.
void mobilewindow::Canvas3_Paint(QPainter& g) {
    const QRect area = g.window();
    QPainterPath button;
    // Twice as wide as the button, so that only its left corners show rounded.
    button.addRoundedRect(QRectF(0, 0, area.width() * 2, area.height()), 7.5, 7.5);
    g.fillPath(button, QColor(240, 240, 240));
    g.drawImage(4, 5, magnifierPicture());
}

bool mobilewindow::Canvas3_MouseDown(int, int) { return true; }

// The calendar starts from the current date each time, not from the date already in the due-back
// box. CalBlock1_DateMade takes the choice over and hides it again.
void mobilewindow::Canvas3_MouseUp(int, int) {
    auto& calendar = need<CalBlock>(u"CalBlock1");
    calendar.iddate = platform::now();
    calendar.setVisible(true);
    calendar.refresh();
}

void mobilewindow::CalBlock1_DateMade() {
    auto& calendar = need<CalBlock>(u"CalBlock1");
    need(u"dueback").setText(platform::shortDate(calendar.iddate.date()));
    calendar.setVisible(false);
}

void mobilewindow::dueback_Open() { need(u"dueback").setText(mainmod::defaultDueBackText()); }

void mobilewindow::discount_Open() {
    auto& discount = need<platform::PopupMenu>(u"discount");
    for (const char16_t* row : {u"5%", u"10%", u"20%", u"30%", u"40%", u"50%", u"60%", u"70%", u"80%", u"90%"}) {
        discount.addRow(QString::fromUtf16(row));
    }
}

void mobilewindow::onOpen() {
    MainWindow& w = MainWindow::instance();
    const int page = w.TabPanel1().value();
    // The page counts as showing names when its heading ends in those five letters, as "Field
    // names" would.
    const bool captionMode = platform::sameText(w.Toplabel().text().right(5), u"names");
    if ((page == MainWindow::ItemPage || page == MainWindow::UserPage || page == MainWindow::LocationPage) &&
        !captionMode) {
        w.updateornot();
    }
    if (page == MainWindow::RecordListPage) w.TabPanel1().setValue(MainWindow::HomePage);
    // Every port the system lists.
    if (const QStringList ports = ui::handheld::serialPortNames(); !ports.isEmpty()) {
        PopupMenu10().deleteAllRows();
        for (const QString& port : ports) PopupMenu10().addRow(port);
    }
    const QString stored = init::prefsdictionary.text(QStringLiteral("mobilereader"));
    // The first matching row wins: a match in the third row gives 2 and ends the loop. Without a
    // match -1 remains, which leaves no reader type chosen.
    int row = -1;
    for (int i = 0; i < PopupMenu1().rowCount() && row < 0; ++i)
        if (platform::sameText(PopupMenu1().row(i), stored)) row = i;
    PopupMenu1().setListIndex(row);
    if (init::prefsdictionary.boolean(QStringLiteral("quenbytime")))
        need<platform::CheckBox>(u"CheckBox1").setValue(true);
    if (const QString quenby = init::prefsdictionary.text(QStringLiteral("quenby")); namesPort(quenby)) {
        w.setpopup(PopupMenu10(), quenby);
    }
    // An exchange may already be running when the window opens, so the controls take the port's
    // present state instead of waiting for its next change.
    transferStateChanged(handheldport::port().state());
    // Must stay last: cleared earlier, it would let change handlers set off by the choices above
    // store ports or start a download.
    mainmod::istartup = 0;
}

void mobilewindow::onClose() {
    // Asks for the existing window only, so that closing the reader does not create a main window.
    MainWindow* w = MainWindow::existingInstance();
    if (w == nullptr) return;
    bookingpage::pickTarget(*w).imposcre = 0;
    const auto& open = navigationLinks().dbitemgoto;
    if (!open) return;
    switch (w->TabPanel1().value()) {
        case MainWindow::ItemPage:
            return open(w->Itemfield(0)->text(), QStringLiteral("items"), 0);
        case MainWindow::UserPage:
            return open(w->Userfield(0)->text(), QStringLiteral("users"), 0);
        case MainWindow::LocationPage:
            // Locations share the Userfield array with users; their key stands in member 75, not
            // 0.
            return open(w->Userfield(75)->text(), QStringLiteral("locations"), 0);
        default:
            return;
    }
}

// Idle alone enables the controls; any other state disables them. Visibility is separate and stays
// with PopupMenu1_Change, so hidden buttons are switched here as well.
void mobilewindow::transferStateChanged(ambrel::handheld::TransferState state) {
    const bool idle = state == ambrel::handheld::TransferState::Idle;
    for (const int member : {31, 32, 33, 34}) Box2(member).setEnabled(idle);
    need(u"CheckBox1").setEnabled(idle);
    PopupMenu10().setEnabled(idle);
}

}  // namespace ambrel::ui
