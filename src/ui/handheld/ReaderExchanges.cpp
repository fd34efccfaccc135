// The reader window's exchanges with the handheld readers, and what the operator is told of them.
#include "core/Init.h"
#include "handheld/KeyboardWedge.h"
#include "handheld/QuenbyReader.h"
#include "handheld/TarrowReader.h"
#include "platform/Application.h"
#include "platform/Responder.h"
#include "platform/widgets/EditField.h"
#include "platform/widgets/PopupMenu.h"
#include "platform/widgets/ProgressBar.h"
#include "ui/handheld/HandheldPort.h"
#include "ui/handheld/ReaderMessages.h"
#include "ui/handheld/mobilewindow.h"
#include "ui/main/BookingPage.h"
#include "ui/main/MainWindow.h"

namespace ambrel::ui {

namespace {

using ambrel::handheld::QuenbyReader;
using ambrel::handheld::TarrowReader;

void tell(const QString& text) { platform::responder().message(text); }

// Read afresh at each call, so a changed setting counts from the next command on.
bool timeStampsOn() { return init::prefsdictionary.boolean(QStringLiteral("quenbytime")); }

// A Quenby I download to where it belongs: the data box of the import screen; typed into the
// application in front when the reader sends no time stamps; else nowhere, which the operator is told.
void takeQuenbyDownload(QuenbyReader::Start start) {
    using Destination = QuenbyReader::Destination;
    // existingInstance() can give null, and the data box is chosen only when there is a main
    // window whose import screen is this one (imposcre 1). An open import screen wins over typing,
    // whether or not time stamps are on.
    const MainWindow* w = MainWindow::existingInstance();
    const Destination destination = w != nullptr && bookingpage::pickTarget(*w).imposcre == 1 ? Destination::DataBox
                                    : !timeStampsOn()                                         ? Destination::Keyboard
                                                                                              : Destination::Nowhere;
    ambrel::handheld::KeyboardWedge* wedge = nullptr;
    // The keyboard is fetched before the reader is addressed: when there is none, the download is
    // not started and the scans stay where they are.
    if (destination == Destination::Keyboard) {
        platform::Result<ambrel::handheld::KeyboardWedge*> keys = handheldport::keyboardWedge();
        if (!keys) return tell(readermessages::notTyped(keys.reason()));
        wedge = keys.value();
    }
    // Wedge is null unless the destination is the keyboard. Nowhere is passed on as well and comes
    // back as an outcome, so that its message is made in the same place as the others.
    const QuenbyReader::Download outcome = QuenbyReader(handheldport::port()).download(destination, wedge, start);
    using R = QuenbyReader::Download::Result;
    // A broken-off download still fills the box, and this must happen before the message below,
    // which tells the operator that the scans received are in it. In the other outcomes the box
    // keeps its old text.
    if (outcome.result == R::Received || outcome.result == R::Incomplete) {
        mobilewindow::instance().EditField1().setText(outcome.download.boxText);
    }
    // An empty text means that there is nothing to tell, as after a complete download.
    if (const QString message = readermessages::quenbyDownload(outcome); !message.isEmpty()) tell(message);
}

bool quenbyNamed() { return !init::prefsdictionary.text(QStringLiteral("quenby")).isEmpty(); }

// A Quenby I sequence, and what went wrong with it told; whether it ran to its end.
bool runQuenby(QuenbyReader::Sequence sequence) {
    // Each call makes a new QuenbyReader over the shared port, so whatever must last from one
    // sequence to the next is kept by the port and not by the reader object.
    const QuenbyReader::Run run = QuenbyReader(handheldport::port()).run(sequence);
    if (const QString message = readermessages::quenbyRun(run); !message.isEmpty()) tell(message);
    return run.result == QuenbyReader::Run::Result::Done;
}

}  // namespace

// True means that the operator has been told and the caller must return without starting anything.
// An empty refusal stands for the general busy text; cleartarrow() passes its own.
bool mobilewindow::tellIfBusy(const QString& refusal) {
    if (!handheldport::port().busy()) return false;
    tell(refusal.isEmpty() ? readermessages::busy() : refusal);
    return true;
}

// There is no tellIfBusy() here: a busy port comes back as the Busy outcome of the run, which
// runQuenby() tells.
void mobilewindow::dotime() {
    runQuenby(timeStampsOn() ? QuenbyReader::Sequence::TimeStampsOn : QuenbyReader::Sequence::TimeStampsOff);
}

void mobilewindow::dotime2() {
    runQuenby(timeStampsOn() ? QuenbyReader::Sequence::SecondSetupOn : QuenbyReader::Sequence::SecondSetupOff);
}

void mobilewindow::settime() {
    if (tellIfBusy()) return;
    runQuenby(QuenbyReader::Sequence::SetClock);
}

void mobilewindow::clearscanner() {
    if (tellIfBusy()) return;
    // The wake leaves the port asking for the clear, which the main window's driver carries out.
    if (runQuenby(QuenbyReader::Sequence::ClearStart)) MainWindow::instance().serialport();
}

void mobilewindow::downloadquenby1() {
    // Without a named port the command ends silently, and this is tested first so that no busy
    // message appears for a reader that is not set up.
    if (!quenbyNamed() || tellIfBusy()) return;
    // Wakes the reader first, where downloadquenby2() starts by listening; the rest of the way is
    // the same.
    takeQuenbyDownload(QuenbyReader::Start::Wake);
}

void mobilewindow::downloadquenby2() {
    if (!quenbyNamed() || tellIfBusy()) return;
    takeQuenbyDownload(QuenbyReader::Start::Listen);
}

// Carries on with whatever the port's state asks for. Idle means that nothing was requested, so
// what arrives is taken as a download; the three request states run the second half of a sequence
// begun elsewhere, as clearscanner() begins the clear.
void handheldport::serialport() {
    if (!quenbyNamed()) return;
    using Sequence = QuenbyReader::Sequence;
    // Failures are told here and go no further, so the caller sees no exception from an exchange.
    try {
        switch (port().state()) {
            case ambrel::handheld::TransferState::Idle:
                return takeQuenbyDownload(QuenbyReader::Start::Listen);
            case ambrel::handheld::TransferState::TimeStampSetup:
                // The outcome is dropped on purpose: runQuenby() has already told what went wrong,
                // and no further step depends on it.
                std::ignore =
                    runQuenby(timeStampsOn() ? Sequence::TimeStampsOnRequested : Sequence::TimeStampsOffRequested);
                return;
            case ambrel::handheld::TransferState::Clearing:
                std::ignore = runQuenby(Sequence::ClearRequested);
                return;
            case ambrel::handheld::TransferState::ClockSet:
                std::ignore = runQuenby(Sequence::ClockRequested);
                return;
            case ambrel::handheld::TransferState::Exchange:
                // An exchange is already under way and reads the port itself; starting another
                // here would take its bytes.
                return;
        }
    } catch (...) {
        tell(platform::withCause(QStringLiteral("data exception"), platform::currentFailure()));
    }
}

void mobilewindow::downloaddata() {
    // The port is the text of the popup menu, tested before the busy check, so that an empty
    // choice is told as a missing connection.
    const QString port = PopupMenu10().text();
    if (port.isEmpty()) return tell(readermessages::tarrowNotConnected());
    if (tellIfBusy()) return;
    auto& bar = need<platform::ProgressBar>(u"ProgressBar1");
    platform::Control& status = ScreenText(0);
    const QString stage = QStringLiteral("Downloading (Stage 1)");
    const TarrowReader::Download outcome =
        TarrowReader(handheldport::port())
            .download(port, {.opened =
                                 [&] {
                                     // The box is emptied only once the port has opened, so a port
                                     // that cannot be opened leaves the earlier scans in place.
                                     // The bar stays at maximum 0 until the reader's total is
                                     // known.
                                     EditField1().setText({});
                                     status.setText(stage);
                                     bar.setMaximum(0);
                                 },
                             .started = [&](int total) { bar.setMaximum(total); },
                             .barcode =
                                 [&](const QByteArray& code, int count) {
                                     // Each code ends in a carriage return, which makes it a line
                                     // of the box. The hooks hold references to this method's
                                     // locals, so they may run only while download() does.
                                     EditField1().appendText(QString::fromLatin1(code) + u'\r');
                                     status.setText(stage + QStringLiteral(" Item %1").arg(count));
                                 },
                             .position = [&](int position) { bar.setValue(position); }});
    // These three outcomes brought no download, so the status line gets no count. In the others, a
    // broken-off download included, it ends with the number received: 12 barcodes give "12 Items".
    if (outcome.result != TarrowReader::Download::Result::Busy &&
        outcome.result != TarrowReader::Download::Result::NotOpened &&
        outcome.result != TarrowReader::Download::Result::NotSent) {
        status.setText(QStringLiteral("Downloading (Done)"));
        status.setText(QStringLiteral("%1 Items").arg(outcome.barcodes.size()));
    }
    if (const QString message = readermessages::tarrowDownload(outcome); !message.isEmpty()) tell(message);
}

void mobilewindow::cleartarrow() {
    const QString port = PopupMenu10().text();
    if (port.isEmpty()) return tell(readermessages::tarrowNotConnected());
    // Has a refusal of its own, since a second click on 'Clear' most likely meets the reset of the
    // first.
    if (tellIfBusy(readermessages::tarrowResetting())) return;
    EditField1().setText({});
    auto& bar = need<platform::ProgressBar>(u"ProgressBar1");
    bar.setMaximum(0);
    const TarrowReader::Erase erase = TarrowReader(handheldport::port()).erase(port);
    // Takes the bar out of its state at maximum 0 whether or not the erase succeeded, and before a
    // message can hold the operator up.
    bar.setMaximum(100);
    bar.setValue(0);
    if (erase.result == TarrowReader::Erase::Result::NotOpened) tell(readermessages::cannotOpen(erase.cause));
    if (erase.result == TarrowReader::Erase::Result::NotSent) tell(readermessages::notSent(erase.cause));
    platform::doEvents();
}

}  // namespace ambrel::ui
