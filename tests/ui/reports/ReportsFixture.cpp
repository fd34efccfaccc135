/*
 * Starts the assembled program on an embedded installation with three known items and drives its
 * window by clicks and menu choices. A test queues the text of a menu row in the menu responder,
 * then clicks the button that opens the menu; the responder turns the text into an index and
 * passes the call on to the scripted responder. Layouts are written as files under LabelTemplates
 * and read back from there.
 */
#include "ui/reports/ReportsFixture.h"

#include "app/Assembly.h"
#include "app/ShellDatabase.h"
#include "core/Init.h"
#include "labels/LabelServices.h"
#include "labels/Parselabels.h"
#include "net/ServerSocket.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/PagePanel.h"
#include "prefs/SettingsFile.h"
#include "ui/UiTestHelpers.h"
#include "ui/reports/labelsetup.h"
#include "ui/reports/properties.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTest>

namespace ambrel::ui::test {

using namespace Qt::StringLiterals;

// Takes at most one queued row per menu, first in, first out. With rows "Print" and "Close", a
// queued "Close" is passed on as 1 and an empty text as -1. A text that is not in the menu also
// gives -1, but fails the test with the rows listed. With nothing queued, the scripted responder
// answers as it was last set.
int MenuResponder::popupMenu(const QStringList& items, const QPoint& at) {
    if (!rows_.empty()) {
        const QString row = rows_.front();
        rows_.pop_front();
        scripted_.chooseMenuItem(row.isEmpty() ? -1 : int(items.indexOf(row)));
        EXPECT_TRUE(row.isEmpty() || items.contains(row))
            << "no row " << row.toStdString() << " in " << items.join(u'|').toStdString();
    }
    return scripted_.popupMenu(items, at);
}

void ReportsFixture::SetUp() {
    ShellFixture::SetUp();
    if (HasFatalFailure()) return;
    platform::setResponder(&menus_);
    parselabels::resetState();
    parselabels::LabelServices::reset();
    app::assembleProgram();
    // The main window made afresh after the assembly, as the program makes it: its controls' Open
    // handlers (the element menus' rows) are the assembled program's.
    delete ui::MainWindow::existingInstance();
    // The connection file and the saved preferences must be in place before start(), which opens
    // the program on them.
    writeEmbeddedConnectionFile();
    init::prefsdictionary.setValue(u"startedg"_s, false);
    ASSERT_TRUE(init::saveprefs().ok());
    start();
    ASSERT_TRUE(window().isVisible());
    window().mserversocket().port = 0;
    window().mServerSocket2().port = 0;
    // Only A200 is OUT, so a report that selects on itemfield7 = 'OUT' lists exactly one row.
    app::test::execute(init::itemsbase,
                       u"insert into items (itemfield0, itemfield1, itemfield7, itemfield29) values (?, ?, ?, ?)"_s,
                       {u"A100"_s, u"Cordless drill"_s, u"IN"_s, u"3"_s});
    app::test::execute(init::itemsbase,
                       u"insert into items (itemfield0, itemfield1, itemfield7, itemfield29) values (?, ?, ?, ?)"_s,
                       {u"A200"_s, u"Hand saw"_s, u"OUT"_s, u"1"_s});
    app::test::execute(init::itemsbase,
                       u"insert into items (itemfield0, itemfield1, itemfield7, itemfield29) values (?, ?, ?, ?)"_s,
                       {u"B300"_s, u"Spirit level"_s, u"IN"_s, u"7"_s});
}

void ReportsFixture::TearDown() {
    delete properties::existingInstance();
    delete labelsetup::existingInstance();
    parselabels::resetState();
    // menus_ is a member of this fixture and goes with it, so the responder it wraps is put back
    // before the base class tears down.
    platform::setResponder(&responder_);
    ShellFixture::TearDown();
}

// The relative name may hold a folder, as in "Popular Reports/Loans", so that folder is made
// first.
void ReportsFixture::writeLayout(const QString& relative, const QStringList& lines) {
    const QString file = u"LabelTemplates/"_s + relative;
    QDir().mkpath(QFileInfo(path(file)).path());
    writeFile(file, (lines.join(u'\r') + u'\r').toUtf8());
}

QByteArray ReportsFixture::expected(const QString& name) {
    QFile file(QDir(QStringLiteral(AMBREL_EXPECTED_LAYOUTS)).filePath(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    return file.readAll();
}

// The assertion leaves only this helper: after a missing control the calling test still runs on.
void ReportsFixture::press(QStringView array, int index) {
    platform::Control* button = window().control(array, index);
    ASSERT_NE(button, nullptr);
    ui::test::click(*button->widget(), 3, 3);
}

void ReportsFixture::fromMenu(int box4, const QString& row) {
    // Queued before the press, because the menu asks for its answer while the click is handled. If
    // no menu opens, the row stays queued and answers the next one.
    menus_.choose(row);
    press(u"Box4", box4);
}

void ReportsFixture::chooseLayout(const QString& group, const QString& title) {
    window().dobuttons(8);
    fromMenu(3, group);
    fromMenu(4, title);
}

QWidget& ReportsFixture::canvas() { return *window().Canvas6().widget(); }

void ReportsFixture::click(QPoint at, Qt::KeyboardModifiers keys) {
    QTest::mousePress(&canvas(), Qt::LeftButton, keys, at);
    QTest::mouseRelease(&canvas(), Qt::LeftButton, keys, at);
}

// The fourth step lands on the end point: from (0,0) to (40,20) the moves are (10,5), (20,10),
// (30,15) and (40,20).
void ReportsFixture::drag(QPoint from, QPoint to) {
    QTest::mousePress(&canvas(), Qt::LeftButton, Qt::NoModifier, from);
    // A few steps on the way, as a hand moves.
    for (int step = 1; step <= 4; ++step) QTest::mouseMove(&canvas(), from + (to - from) * step / 4);
    QTest::mouseRelease(&canvas(), Qt::LeftButton, Qt::NoModifier, to);
}

void ReportsFixture::savePicture(QWidget& widget, const QString& name) {
    QDir().mkpath(QStringLiteral(AMBREL_PICTURE_FOLDER));
    widget.grab().save(QDir(QStringLiteral(AMBREL_PICTURE_FOLDER)).filePath(name));
}

// Tests replace the first three lines by index, so their order matters. The name prints 9 mm down
// the page: T=5 plus its own Y=4.
QStringList shelfLayout() {
    return {
        u"<Label|T=5|L=5|A=2|D=4|W=100|H=40|select * from items order by itemfield0|ambrelitems|PW=210|PH=297||||>"_s,
        u"<Title=Shelf Labels>"_s,
        u"<Total|select count(*) from items|ambrelitems|>"_s,
        u"</Header>"_s,
        u"<Text|X=5|Y=4|W=60|H=6|Data=itemfield1|Font=Arial|Size=12|Style=Bold|Align=|Item=1>"_s,
        u"<Barcode|X=5|Y=14|W=100|H=12|Data=itemfield0|Type=Code 128|Width=60|Align=|Item=2|Humans=1|"_s,
        u"<Text|X=5|Y=32|W=60|H=5|Data=\"Stock \"^itemfield29|Font=Arial|Size=9|Style=|Align=|Item=3>"_s,
    };
}

}  // namespace ambrel::ui::test
