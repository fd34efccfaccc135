/*
 * Brings up a main window with the record page handlers installed and drives it the way an
 * operator would, for the tests of the record pages. SetUp builds on the database set-up of the
 * base class and has to finish before a helper touches the window. The helpers then reach fields
 * and controls by index or name, send key events straight to their widgets, switch pages through
 * the tab panel and refresh the global record counts. These counts do not follow from the helpers
 * that show pages or type, so a test that changes the tables calls recount itself.
 */
#include "ui/recordpages/RecordPagesTest.h"

#include "core/Init.h"
#include "data/records/RecordStore.h"
#include "desk/Asking.h"
#include "desk/RecordDesk.h"
#include "platform/widgets/PagePanel.h"
#include "ui/main/MainWindow.h"
#include "ui/recordpages/RecordPages.h"

#include <QApplication>
#include <QKeyEvent>

namespace ambrel::testing {

void RecordPagesTest::SetUp() {
    RecordPageTest::SetUp();
    if (HasFatalFailure()) return;
    // The window is made again once the handlers are in, so that its Open events reach them.
    delete ui::MainWindow::existingInstance();
    ui::installRecordPages();
    ui::MainWindow& shown = window();
    shown.show();
    shown.activateWindow();
    QApplication::setActiveWindow(&shown);
}

void RecordPagesTest::TearDown() { RecordPageTest::TearDown(); }

void RecordPagesTest::typeKeys(platform::Control& target, const QString& text) {
    // Qt's key codes for letters are those of the capitals, so "a" is sent with the code of A
    // while the text stays "a".
    for (const QChar c : text) pressKey(target, c.toUpper().unicode(), QString(c));
}

void RecordPagesTest::pressKey(platform::Control& target, int qtKey, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, qtKey, Qt::NoModifier, text);
    // sendEvent handles the event before it returns, so the event can live on the stack and its
    // effects are there for the next line of a test.
    QApplication::sendEvent(target.widget(), &press);
    QKeyEvent release(QEvent::KeyRelease, qtKey, Qt::NoModifier, text);
    QApplication::sendEvent(target.widget(), &release);
}

platform::EditField& RecordPagesTest::item(int index) {
    platform::EditField* field = window().Itemfield(index);
    EXPECT_TRUE(field) << index;
    return *field;
}

platform::EditField& RecordPagesTest::user(int index) {
    platform::EditField* field = window().Userfield(index);
    EXPECT_TRUE(field) << index;
    return *field;
}

platform::Control& RecordPagesTest::control(const char* name, int index) {
    const QString control = QString::fromLatin1(name);
    // A control without an index is looked up by name alone; an index picks one member of a
    // control array.
    platform::Control* found =
        index == platform::kNoIndex ? window().control(control) : window().control(control, index);
    EXPECT_TRUE(found) << name << " " << index;
    return *found;
}

void RecordPagesTest::showPage(int page) { window().TabPanel1().setValue(page); }

void RecordPagesTest::recount() {
    init::numitems = desk::dbcount(u"items");
    init::numusers = desk::dbcount(u"users");
    init::numlocations = desk::dbcount(u"locations");
}

const platform::Control* RecordPagesTest::focused() {
    const QWidget* widget = QApplication::focusWidget();
    // The focus may rest on an inner widget of a control, so the search climbs through the parents
    // until a widget belongs to one of the window's controls.
    for (; widget != nullptr; widget = widget->parentWidget()) {
        for (platform::Control* candidate : window().findChildren<platform::Control*>()) {
            if (candidate->widget() == widget) return candidate;
        }
    }
    return nullptr;
}

}  // namespace ambrel::testing
