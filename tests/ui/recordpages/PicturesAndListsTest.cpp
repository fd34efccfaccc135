// Record pictures, the holder-name relay, the loan lists of the user and location pages, and the
// import wizard's option menus.
#include "ui/recordpages/RecordPagesTest.h"

#include "core/Datastore.h"
#include "core/Init.h"
#include "data/records/RecordStore.h"
#include "desk/Asking.h"
#include "desk/RecordDesk.h"
#include "platform/Dates.h"
#include "platform/Pictures.h"
#include "platform/widgets/ListBox.h"
#include "platform/widgets/PagePanel.h"
#include "platform/widgets/PopupMenu.h"
#include "platform/widgets/ScrollBar.h"
#include "platform/widgets/StaticText.h"
#include "ui/main/MainRecordScreen.h"
#include "ui/main/MainWindow.h"
#include "ui/recordpages/LoanLists.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

using namespace Qt::StringLiterals;

namespace ambrel::testing {
namespace {

// Covers several separate parts of the record pages on one fixture: choosing and drawing pictures,
// the relayed holder name, loan lists and the import page's controls. Picture tests queue a path
// in responder_, click a canvas and then look at the picture held in datastore and at the update
// mark; the picture is stored only when updateornot() runs. The loan test goes from a list row to
// the item page, which also saves the user being left.
class RecordPictures : public RecordPagesTest {
protected:
    void click(const char* canvas) {
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(control(canvas).widget(), &press);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(control(canvas).widget(), &release);
    }
    // The size is part of the file name, so pictures of different sizes do not overwrite each
    // other within a test.
    QString pictureFile(int width, int height) {
        QImage picture(width, height, QImage::Format_RGB32);
        picture.fill(Qt::darkGreen);
        const QString file = path(u"picture%1x%2.png"_s.arg(width).arg(height));
        EXPECT_TRUE(platform::savePicture(picture, file).ok());
        return file;
    }
    // Whether anything but the frame is drawn inside the canvas.
    bool drawsInside(const char* canvas) {
        // grab() paints the widget anew, so a changed access level or picture shows without a call
        // to update(). The outer 3 pixels are skipped as frame, and a single pixel inside that is
        // not white counts as drawn.
        const QImage drawn = control(canvas).widget()->grab().toImage();
        for (int y = 3; y < drawn.height() - 3; ++y) {
            for (int x = 3; x < drawn.width() - 3; ++x) {
                if (drawn.pixelColor(x, y) != QColor(Qt::white)) return true;
            }
        }
        return false;
    }
};

TEST_P(RecordPictures, AChosenPictureBecomesASquareThumbnailStoredOnLeaving) {
    insert(u"users"_s, u"U1"_s);
    showPage(ui::MainWindow::UserPage);
    desk::dbitemgoto(u"U1"_s, u"users", 0);
    struct Case {
        int width;
        int height;
        int side;
    };
    // The side is the picture's width, capped at 150; the height plays no part. So 800x600 gives
    // 150, 100x400 gives 100 although it is taller than 150, and 150x20 gives 150.
    for (const Case& c : {Case{800, 600, 150}, Case{100, 400, 100}, Case{150, 20, 150}}) {
        SCOPED_TRACE(c.width);
        responder_.choosePath(pictureFile(c.width, c.height));
        click("Canvas11");
        EXPECT_EQ(datastore::currentpicture2.image().size(), QSize(c.side, c.side));
        EXPECT_EQ(datastore::currentpicture2.image().depth(), 16);
        EXPECT_EQ(ui::recordPageState(window()).update, 1);
    }
    // Three pictures were chosen but only one store is logged, so choosing changes just the
    // picture in memory and leaving writes the last one.
    window().updateornot();
    EXPECT_EQ(pictures_.log, QStringList{u"1 U1 stored"_s});
}

TEST_P(RecordPictures, AFileThatIsNoPictureKeepsTheOldOneButMarksTheRecord) {
    showPage(ui::MainWindow::LocationPage);
    // A picture of known size stands in place first, so that the check after the failed load can
    // tell it was kept.
    datastore::currentpicture3 = QImage(10, 10, QImage::Format_RGB32);
    writeFile(u"notes.txt"_s, "not a picture");
    responder_.choosePath(path(u"notes.txt"_s));
    click("Canvas12");
    EXPECT_EQ(responder_.messages(), QStringList{u"This format is not supported"_s});
    EXPECT_EQ(datastore::currentpicture3.image().size(), QSize(10, 10));
    EXPECT_EQ(ui::recordPageState(window()).update, 1);

    // A cancelled dialog changes nothing.
    ui::recordPageState(window()).update = 0;
    // An empty path is how the dialog reports a cancel. Unlike the unreadable file above, it
    // leaves the record unmarked.
    responder_.choosePath(QString());
    click("Canvas12");
    EXPECT_EQ(ui::recordPageState(window()).update, 0);
}

TEST_P(RecordPictures, OnlyOperatorsWhoMayAddPicturesAreInvited) {
    showPage(ui::MainWindow::ItemPage);
    control("DetailPanel").setText(QString());
    static_cast<platform::PagePanel&>(control("DetailPanel")).setValue(1);
    // With no picture loaded, the invitation is the only thing that can be drawn inside the frame.
    datastore::CurrentPicture = QImage();
    EXPECT_TRUE(drawsInside("Canvas8"));  // the hint
    init::userlevel = init::UserLevel::ReadOnly;
    EXPECT_FALSE(drawsInside("Canvas8"));
    // The click must be refused as well as the hint hidden: no file dialog may open for a
    // read-only operator.
    click("Canvas8");
    EXPECT_TRUE(responder_.prompts().empty());
    QImage picture(20, 20, QImage::Format_RGB32);
    picture.fill(Qt::red);
    // The level only takes away the hint and the click; a picture that exists is still drawn for a
    // read-only operator.
    datastore::CurrentPicture = picture;
    EXPECT_TRUE(drawsInside("Canvas8"));
}

TEST_P(RecordPictures, TheHoldersNameIsRelayed) {
    // The empty name comes second on purpose: it must clear the name relayed before it, not be
    // skipped.
    for (const QString& name : {u"Mr Ann Lee"_s, QString()}) {
        control("superuser").setText(name);
        EXPECT_EQ(text("copycat", 5), name);
    }
}

TEST_P(RecordPictures, OverdueLoansAreRed) {
    struct Case {
        const char* name;
        QString due;
        bool red;
    };
    const QDate today = platform::now().date();
    // A loan counts as overdue from the due day itself, so today is red and tomorrow is not. Text
    // that is empty or no date leaves the pen as it was. The dates go through shortDate() to have
    // the form that markOverdue() reads.
    const Case cases[] = {
        {"due today", platform::shortDate(today), true},
        {"due yesterday", platform::shortDate(today.addDays(-1)), true},
        {"due tomorrow", platform::shortDate(today.addDays(1)), false},
        {"empty", QString(), false},
        {"not a date", u"soon"_s, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QImage canvas(10, 10, QImage::Format_RGB32);
        // Declared after the image so that it is destroyed first; a painter must not outlive the
        // device it paints on.
        QPainter g(&canvas);
        g.setPen(Qt::black);
        ui::recordpages::markOverdue(g, c.due);
        EXPECT_EQ(g.pen().color() == QColor(255, 0, 0), c.red);
    }
}

TEST_P(RecordPictures, ADoubleClickedLoanOpensTheItemAtItsPlace) {
    for (const QString& id : {u"I1"_s, u"I2"_s, u"I3"_s}) insert(u"items"_s, id, {{1, u"Item "_s + id}});
    insert(u"users"_s, u"U1"_s);
    recount();
    init::data1title = u"stock item"_s;
    showPage(ui::MainWindow::UserPage);
    desk::dbitemgoto(u"U1"_s, u"users", 0);
    // Leaves an unsaved edit on the user page, so that the later check can show that opening the
    // loan's item saves it.
    typeKeys(user(2), u"Bo"_s);
    auto& loans = static_cast<platform::ListBox&>(control("ListBox4"));
    // Cleared so that the two rows added next are rows 0 and 1, whatever opening the user put in
    // the list.
    loans.deleteAllRows();
    loans.addRow(QStringList{QString(), QString(), QString(), QString(), QString(), QString()});
    // The third column holds the item ID, which is what the double click has to find; the blank
    // row has none.
    loans.addRow(QStringList{u"16/12/2026"_s, u"10:00"_s, u"I3"_s, u"Item I3"_s, QString(), u"T1"_s});

    loans.setListIndex(0);  // the blank row of an empty list opens nothing
    loans.raise(platform::Event::DoubleClick);
    EXPECT_EQ(window().TabPanel1().value(), ui::MainWindow::UserPage);

    loans.setListIndex(1);
    loans.raise(platform::Event::DoubleClick);
    EXPECT_EQ(stored(u"users"_s, u"U1"_s, 2), u"Bo"_s);  // the user was saved on leaving
    EXPECT_EQ(window().TabPanel1().value(), ui::MainWindow::ItemPage);
    EXPECT_EQ(window().Toplabel().text(), u"Stock Item Details"_s);
    EXPECT_EQ(item(0).text(), u"I3"_s);
    // Places count from 0, so I3 is at 2 among I1, I2 and I3. Opening the item must set this
    // place, because stepping back starts from it: 2 becomes 1, which is I2.
    EXPECT_EQ(ui::recordPageState(window()).currentitem, 2);
    // Previous steps on from the item opened, through the whole table.
    window().buttonitems(0);
    EXPECT_EQ(item(0).text(), u"I2"_s);
}

TEST_P(RecordPictures, ImportOptionsAndTheMappingListsScrollingTogether) {
    const std::pair<const char*, QStringList> menus[] = {
        {"PopupMenu1", {u"CSV - Comma Seperated"_s, u"Tab Seperated"_s}},
        {"PopupMenu2",
         {u"Don't convert date format"_s, u"UK dd/mm/yy -> US mm/dd/yy dates"_s,
          u"US mm/dd/yy -> UK dd/mm/yy dates"_s}},
        {"PopupMenu3",
         {u"Import As Is"_s, u"To 2 Digits"_s, u"To 3 Digits"_s, u"To 4 Digits"_s, u"To 5 Digits"_s, u"To 6 Digits"_s,
          u"To 7 Digits"_s, u"To 8 Digits"_s, u"To 9 Digits"_s, u"To 10 Digits"_s}},
    };
    for (const auto& [name, rows] : menus) {
        SCOPED_TRACE(name);
        auto& menu = static_cast<platform::PopupMenu&>(control(name));
        QStringList shown;
        for (int i = 0; i < menu.rowCount(); ++i) shown << menu.row(i);
        EXPECT_EQ(shown, rows);
        // Row 0 is preselected in each menu; for the dates and digits that is the choice that
        // changes nothing.
        EXPECT_EQ(menu.listIndex(), 0);
    }
    showPage(ui::MainWindow::ImportPage);
    for (const char* name : {"ListBox8", "ListBox5"}) {
        auto& list = static_cast<platform::ListBox&>(control(name));
        // Sixty rows give both lists enough length to scroll to 20; a short list could stop before
        // it.
        for (int row = 0; row < 60; ++row) list.addRow(QString::number(row));
    }
    // One scroll bar moves both lists, so that the rows of the two stay side by side.
    static_cast<platform::ScrollBar&>(control("ScrollBar1")).setValue(20);
    for (const char* name : {"ListBox8", "ListBox5"}) {
        EXPECT_EQ(static_cast<platform::ListBox&>(control(name)).scrollPosition(), 20) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, RecordPictures, ::testing::Values(Backend::Embedded), backendParamName);

}  // namespace
}  // namespace ambrel::testing
