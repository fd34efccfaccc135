/*
 * Drives a real main window through its title wording, pop-up selection, backdrop and open/close
 * cycle, then checks the widgets and the state outside the window. Settings and files have to be
 * in place before the call that reads them, because the tests compare what that call leaves
 * behind. The settings dictionary, the title strings and the start-up flag live at namespace
 * level, so a value set in one step is still there in the next. Where opening itself is tested,
 * the existing window is deleted first and the next access through the fixture builds a new one.
 */
#include "ui/main/NavigationFixture.h"

#include "core/Datastore.h"
#include "core/Init.h"
#include "data/Connections.h"
#include "platform/Pictures.h"
#include "platform/widgets/PopupMenu.h"
#include "platform/widgets/StaticText.h"
#include "prefs/SettingsFile.h"
#include "ui/main/MainNavigation.h"
#include "ui/main/MainRecordScreen.h"
#include "ui/main/NavigationLinks.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QMenu>
#include <QMenuBar>

namespace ambrel::ui {
namespace {

using namespace Qt::StringLiterals;

using MainNavigationTest = NavigationFixture;

TEST_F(MainNavigationTest, APersonalitysTitlesRewriteTheCaptionsAndTheMenuBar) {
    MainWindow& w = window();
    // A menu bar with the items the titles name.
    auto* bar = new QMenuBar();
    QMenu* navigation = bar->addMenu(u"Navigation"_s);
    // The object names are what the lookups below search by, so they stay fixed while the visible
    // texts are rewritten.
    for (const char* name : {"FileNew", "NavigationBookInOut", "NavBookout"}) {
        navigation->addAction(QString::fromLatin1(name))->setObjectName(QString::fromLatin1(name));
    }
    w.setMenuBar(bar);
    // Labels and words alternate, separated by carriage returns. The titles follow the label, not
    // the position: "Items" comes second in the file, yet its word "book" becomes data1title.
    writeFile(u"Personalities/Library/English/datanames.fil"_s, "Users\rBorrower\rItems\rbook\rLocations\rshelf");
    init::prefsdictionary.setValue(u"personality"_s, u"Library"_s);
    init::prefsdictionary.setValue(u"bookingmode"_s, 8);

    w.setdatanames(u"Library"_s);
    EXPECT_EQ(init::data1title, u"book"_s);
    EXPECT_EQ(init::data2title, u"Borrower"_s);
    EXPECT_EQ(init::data3title, u"shelf"_s);
    // The stored title keeps the file's lower case; the caption capitalises it and adds an "s", so
    // "book" shows as "Books".
    EXPECT_EQ(control("Box2", 2).text(), u"Books"_s);
    EXPECT_EQ(control("Box3", 13).text(), u"New Borrower"_s);
    EXPECT_EQ(w.ScreenText(9)->text(), u"Books Currently With This Borrower"_s);
    EXPECT_EQ(w.findtext().text(), u"Find Book's Starting"_s);
    auto item = [&](const char* name) { return w.findChild<QAction*>(QString::fromLatin1(name)); };
    EXPECT_EQ(item("FileNew")->text(), u"New Book"_s);
    EXPECT_EQ(item("NavigationBookInOut")->text(), u"Book Books In from Borrowers"_s);
    EXPECT_EQ(item("NavBookout")->text(), u"Book Books Out to Borrowers"_s);
    EXPECT_FALSE(item("NavBookout")->isSeparator());
    EXPECT_EQ(item("NavBookout")->shortcut(), QKeySequence(u"Ctrl+^"_s));

    // "default" in any case gives the built-in words, whatever the setting names.
    init::prefsdictionary.setValue(u"bookingmode"_s, 9);
    w.setdatanames(u"DEFAULT"_s);
    EXPECT_EQ(init::data1title, u"item"_s);
    EXPECT_EQ(control("Box2", 2).text(), u"Items"_s);
    EXPECT_EQ(control("Box3", 0).text(), u"Process"_s);
    // With mode 9 and the built-in words, one entry covers both directions and the second becomes
    // a separator; with mode 8 above, each direction had its own entry.
    EXPECT_EQ(item("NavigationBookInOut")->text(), u"Process Items"_s);
    EXPECT_TRUE(item("NavBookout")->isSeparator());
    // A separator line carries no keys: the menu would draw them on the line.
    EXPECT_TRUE(item("NavBookout")->shortcut().isEmpty());
}

TEST_F(MainNavigationTest, SettingsThatNameAPersonalityApplyItsWordsWhenLoaded) {
    writeFile(u"Personalities/School/English/datanames.fil"_s, "Users\rPupil\rItems\rkit\rLocations\rroom");
    init::prefsdictionary.setValue(u"personality"_s, u"School"_s);
    ASSERT_TRUE(init::saveprefs().ok());
    // Without this the window already open would be used again, and nothing would be loaded from
    // the saved file.
    delete MainWindow::existingInstance();
    // The window's Open loads the settings, which name the personality.
    EXPECT_EQ(control("Box2", 1).text(), u"Pupils"_s);
    EXPECT_EQ(init::data1title, u"kit"_s);
}

class PopupSelection : public NavigationFixture {
protected:
    platform::PopupMenu& popup() { return *window().control<platform::PopupMenu>(u"PopupMenu1"); }
    // Each change of the pop-up, noting whether the start-up flag let its handler act.
    QStringList changes;
    void watch() {
        QObject::connect(static_cast<QComboBox*>(popup().widget()), &QComboBox::currentIndexChanged, [this](int row) {
            // The flag is read while the signal is being delivered, so a change made with the flag
            // set leaves no entry.
            if (!datastore::startingup) changes << QString::number(row);
        });
    }
};

TEST_F(PopupSelection, TheRowFoundIsSelectedOnceWithTheFlagClear) {
    platform::PopupMenu& menu = popup();
    menu.deleteAllRows();
    for (const QString& row : {u"COM1"_s, u"ttyUSB0"_s, u"ttyusb0"_s, u"ttyS0"_s}) menu.addRow(row);
    // Watching starts after the rows are in, so changes caused by filling the list are not noted.
    watch();

    // Matching ignores case: "TTYUSB0" equals rows 1 and 2, and row 1 wins.
    window().setpopup(menu, u"TTYUSB0"_s);
    EXPECT_EQ(menu.listIndex(), 1);  // the first of two equal rows
    EXPECT_EQ(changes, QStringList{u"1"_s});
    EXPECT_FALSE(datastore::startingup);

    // No equal row: no change acts, and the flag is clear afterwards even if it was set.
    changes.clear();
    datastore::startingup = true;
    window().setpopup(menu, u"Bluetooth"_s);
    EXPECT_EQ(changes, QStringList());
    EXPECT_FALSE(datastore::startingup);

    // An empty text changes nothing, not even the flag.
    datastore::startingup = true;
    window().setpopup(menu, QString());
    EXPECT_TRUE(datastore::startingup);
    EXPECT_EQ(changes, QStringList());
    // The call with empty text left the flag set, so it is cleared by hand before the empty list
    // is tried.
    datastore::startingup = false;

    menu.deleteAllRows();
    window().setpopup(menu, u"COM1"_s);
    EXPECT_EQ(menu.listIndex(), -1);
    EXPECT_FALSE(datastore::startingup);
}

TEST_F(MainNavigationTest, TheBackgroundIsThePreferencesPictureOrElseTheBuiltInOne) {
    MainWindow& w = window();
    QImage paper(8, 8, QImage::Format_RGB32);
    paper.fill(Qt::yellow);
    // Stands in for the built-in picture; yellow tells it apart from the blue preferences picture
    // used later.
    navigationLinks().brahnpaper = [paper] { return paper; };
    w.tilepic(nullptr, u"bgt"_s);
    EXPECT_EQ(w.backdrop().pixelColor(1, 1), QColor(Qt::yellow));

    // A file that holds no picture leaves the backdrop as it was.
    writeFile(u"Preferences/bgt.jpg"_s, "no picture");
    w.tilepic(nullptr, u"bgt"_s);
    EXPECT_EQ(w.backdrop().pixelColor(1, 1), QColor(Qt::yellow));

    QImage chosen(8, 8, QImage::Format_RGB32);
    chosen.fill(Qt::blue);
    // PNG is requested under a .jpg name, so the blue pixel also shows that loading copes with a
    // suffix that differs from the format.
    ASSERT_TRUE(platform::savePicture(chosen, path(u"Preferences/bgt.jpg"_s), "PNG").ok());
    w.tilepic(nullptr, u"bgt"_s);
    EXPECT_EQ(w.backdrop().pixelColor(1, 1), QColor(Qt::blue));
    EXPECT_EQ(responder_.messages(), QStringList());
}

TEST_F(MainNavigationTest, OpeningLoadsTheSettingsAndClosingSavesThemAfterTheRecord) {
    delete MainWindow::existingInstance();
    // With the file gone, its presence after the next line can only come from opening the window.
    QFile::remove(path(u"Preferences/AMPrefs.prf"_s));
    window();
    EXPECT_TRUE(QFile::exists(path(u"Preferences/AMPrefs.prf"_s)));
    EXPECT_EQ(recordPageState(window()).findctrl, 12);
    EXPECT_EQ(calls(), QStringList{u"initkeycodes"_s});

    window().Fieldlabel(1)->setText(u"Saved At Close"_s);
    // Starts as true so that the check below also fails if the callback is never run.
    bool savedBefore = true;
    // Reads the file at the moment the record is updated; the new text must not be there yet,
    // which proves the settings are written afterwards.
    recorder_->onUpdateornot = [&] { savedBefore = readFile(u"Preferences/AMPrefs.prf"_s).contains("Saved At Close"); };
    EXPECT_QUITS(window().close());
    platform::resetQuitForTests();
    EXPECT_FALSE(savedBefore);
    EXPECT_TRUE(readFile(u"Preferences/AMPrefs.prf"_s).contains("Saved At Close"));
    EXPECT_EQ(datastore::dbg1, nullptr);
}

}  // namespace
}  // namespace ambrel::ui
