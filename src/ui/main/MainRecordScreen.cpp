/*
 * Lets the record store read and drive the main window without knowing its class. Calls arrive
 * through the RecordScreen interface and go on to named controls, the page panel, the window's
 * RecordPageState or the booking commands of MainServices. The object keeps nothing but a
 * reference to the window, so it must not outlive it; construction registers it with datastore and
 * destruction takes it out again.
 */
#include "ui/main/MainRecordScreen.h"

#include "platform/widgets/EditField.h"
#include "platform/widgets/ListBox.h"
#include "platform/widgets/PagePanel.h"
#include "ui/main/MainServices.h"
#include "ui/main/MainWindow.h"
#include "ui/main/WindowState.h"

namespace ambrel::ui {

RecordPageState& recordPageState(const MainWindow& window) { return windowState<RecordPageState>(window); }

MainRecordScreen::MainRecordScreen(MainWindow& window) : window_(window) { datastore::setRecordScreen(this); }

MainRecordScreen::~MainRecordScreen() {
    // Only this object's own registration is cleared. If another screen has been registered
    // meanwhile, it stays in place.
    if (datastore::recordScreen() == this) datastore::setRecordScreen(nullptr);
}

// kSingle marks a control that is looked up by name alone, without an array index. The result may
// be null, which the callers check.
platform::Control* MainRecordScreen::find(QStringView control, int index) const {
    return index == kSingle ? window_.control(control) : window_.control(control, index);
}

// A missing control reads as an empty string, the same as an empty field.
QString MainRecordScreen::text(QStringView control, int index) const {
    const platform::Control* found = find(control, index);
    return found != nullptr ? found->text() : QString();
}

void MainRecordScreen::setText(QStringView control, int index, const QString& text) {
    if (platform::Control* found = find(control, index)) found->setText(text);
}

void MainRecordScreen::deleteAllRows(QStringView list) {
    if (auto* rows = window_.control<platform::ListBox>(list)) rows->deleteAllRows();
}

void MainRecordScreen::focus(QStringView control, int index, bool selectText) {
    // A missing control and a control of another class both give null here, so neither gets the
    // focus.
    auto* field = dynamic_cast<platform::EditField*>(find(control, index));
    if (field == nullptr) return;
    field->setFocus();
    if (selectText) field->selectAll();
}

int MainRecordScreen::page() const { return window_.TabPanel1().value(); }

void MainRecordScreen::setPage(int page) { window_.TabPanel1().setValue(page); }

void MainRecordScreen::redraw() {
    // Every control repaints, so that the picture boxes show the record's pictures anew.
    window_.update();
    for (platform::Control* control : window_.controls()) control->refresh();
}

// Hands out the counter itself, so that reading and writing share one mapping. It can be const
// because the state belongs to the window, not to this object. Location leaves the switch and
// takes the return below it.
int& MainRecordScreen::positionOf(datastore::RecordKind kind) const {
    switch (kind) {
        case datastore::RecordKind::Item:
            return recordPageState(window_).currentitem;
        case datastore::RecordKind::User:
            return recordPageState(window_).currentperson;
        case datastore::RecordKind::Location:
            break;
    }
    return recordPageState(window_).currentlocation;
}

int MainRecordScreen::position(datastore::RecordKind kind) const { return positionOf(kind); }

void MainRecordScreen::setPosition(datastore::RecordKind kind, int position) { positionOf(kind) = position; }

int MainRecordScreen::newrec() const { return recordPageState(window_).newrec; }

void MainRecordScreen::setNewrec(int newrec) { recordPageState(window_).newrec = newrec; }

int MainRecordScreen::findctrl() const { return recordPageState(window_).findctrl; }

QString MainRecordScreen::gloc() const { return recordPageState(window_).gloc; }

bool MainRecordScreen::updateornot() { return window_.leaveRecord(); }

void MainRecordScreen::doitemslayer(int view) { window_.doitemslayer(view); }

void MainRecordScreen::getuseritems(const QString& userId) {
    MainServices::current().booking->getuseritems(window_, userId);
}

void MainRecordScreen::getlocitems(const QString& locationId) {
    MainServices::current().booking->getlocitems(window_, locationId);
}

void MainRecordScreen::listHits(datastore::RecordKind kind, platform::RecordSet& hits) {
    BookingCommands& lists = *MainServices::current().booking;
    switch (kind) {
        case datastore::RecordKind::Item:
            lists.addtoitemlist(window_, hits);
            return;
        case datastore::RecordKind::User:
            lists.addtouserlist(window_, hits);
            return;
        case datastore::RecordKind::Location:
            break;
    }
    lists.addtolocationlist(window_, hits);
}

}  // namespace ambrel::ui
