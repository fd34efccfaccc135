// The item page's value pick lists: which arrows show, what the menus offer, where a value goes.
#include "ui/recordpages/RecordPagesTest.h"

#include "core/Init.h"
#include "platform/widgets/ContextualMenu.h"
#include "platform/widgets/ListBox.h"
#include "platform/widgets/StaticText.h"
#include "platform/widgets/WindowInstance.h"
#include "ui/common/ListWindow.h"
#include "ui/main/MainRecordScreen.h"
#include "ui/main/MainWindow.h"
#include "ui/recordpages/PickLists.h"

#include <QApplication>
#include <QMouseEvent>

using namespace Qt::StringLiterals;

namespace ambrel::testing {
namespace {

// Checks the pick lists of the item page from the list files up to the field that receives the
// value. A list N is read from DataList/datalistN, and its arrow is PopupArrow1 with index N - 1.
// The helpers read the visible arrows, fill a menu without opening it, or click an arrow whose
// menu answer has been queued in responder_. Arrow 15 has no list file behind it: it opens the
// location picker, as PopupArrow2 does.
class PickLists : public RecordPagesTest {
protected:
    QStringList shownArrows() {
        QStringList shown;
        for (int i = 0; i <= 15; ++i) {
            if (control("PopupArrow1", i).visible()) shown << QString::number(i);
        }
        return shown;
    }
    // Returns the rows offered for a list, counted from 1, when its selecting field holds the
    // given text. That field is the one at list - 1, so list 3 is steered by item(2). The choice
    // and the field must both be set before popupdatafillitems() runs, since the rows depend on
    // them.
    QStringList menuFor(int list, const QString& selecting) {
        item(list - 1).setText(selecting);
        ui::recordpages::pickListState(window()).popuplistchoice = list;
        window().popupdatafillitems();
        auto& menu = static_cast<platform::ContextualMenu&>(control("popupdata"));
        QStringList rows;
        for (int i = 0; i < menu.rowCount(); ++i) rows << menu.row(i);
        return rows;
    }
    void clickArrow(int index) {
        // For these arrows the press alone opens the menu or picker; PopupArrow2 is sent a release
        // as well.
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(control("PopupArrow1", index).widget(), &press);
    }
};

TEST_P(PickLists, ArrowsShowForTheListsThereAre) {
    writeFile(u"DataList/datalist3"_s, "Saloon\nEstate\n");
    const QStringList all{u"0"_s, u"1"_s, u"2"_s,  u"3"_s,  u"4"_s,  u"5"_s,  u"6"_s,  u"7"_s,
                          u"8"_s, u"9"_s, u"10"_s, u"11"_s, u"12"_s, u"13"_s, u"14"_s, u"15"_s};
    struct Case {
        const char* name;
        bool readonly;
        init::UserLevel level;
        bool labels;
        QString title;
        QStringList shown;
    };
    // Only list 3 has a file, so entry shows arrow 2, and arrow 15 stays in every case because it
    // needs no list. A read-only setting or a level without entry rights hides arrow 2. Visible
    // labels or the Preview title show all sixteen, whatever the setting and level say.
    const Case cases[] = {
        {"entry", false, init::UserLevel::FullAccess, false, u"Item Details"_s, {u"2"_s, u"15"_s}},
        {"read only setting", true, init::UserLevel::FullAccess, false, u"Item Details"_s, {u"15"_s}},
        {"read-only level", false, init::UserLevel::ReadOnly, false, u"Item Details"_s, {u"15"_s}},
        {"reports level", false, init::UserLevel::Reports, false, u"Item Details"_s, {u"15"_s}},
        {"label editing", true, init::UserLevel::ReadOnly, true, u"Item Details"_s, all},
        {"preview title", false, init::UserLevel::FullAccess, false, u"Preview"_s, all},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        init::prefsdictionary.setValue(u"readonly"_s, c.readonly);
        init::userlevel = c.level;
        control("itemlabels").setVisible(c.labels);
        window().Toplabel().setText(c.title);
        window().enableparts();
        EXPECT_EQ(shownArrows(), c.shown);
    }
}

TEST_P(PickLists, SelectorLinesPickSubLists) {
    // A first line with bars is a selector line and is not offered as a value. The position of the
    // field's text in it names the sub-list: fiat matches Fiat, the second entry, whatever the
    // case, so datalist3.2 is read. Saab is third, but there is no datalist3.3, so the remaining
    // lines of datalist3 are offered.
    writeFile(u"DataList/datalist3"_s, "Ford|Fiat|Saab\nAny model\nOther\n");
    writeFile(u"DataList/datalist3.2"_s, "Panda\nPunto\n");
    writeFile(u"DataList/datalist4"_s, "Red\nBlue");
    writeFile(u"DataList/datalist5"_s, "");
    // A list without values still gives one blank row, and so does list 7, whose selector line is
    // all it has.
    writeFile(u"DataList/datalist6"_s, "Ford|\n");
    // The bar at the end makes a second, empty entry, so an empty field matches it and leads to
    // datalist6.2.
    writeFile(u"DataList/datalist6.2"_s, "No make\n");
    writeFile(u"DataList/datalist7"_s, "Tools|Garden\n");
    struct Case {
        const char* name;
        int list;
        QString selecting;
        QStringList rows;
    };
    const Case cases[] = {
        {"sub-list of the second make", 3, u"fiat"_s, {u"Panda"_s, u"Punto"_s}},
        {"missing sub-list", 3, u"Saab"_s, {u"Any model"_s, u"Other"_s}},
        {"no make", 3, QString(), {u"Any model"_s, u"Other"_s}},
        {"unknown make", 3, u"Volvo"_s, {u"Any model"_s, u"Other"_s}},
        {"plain list, first line a value", 4, u"x"_s, {u"Red"_s, u"Blue"_s}},
        {"empty list", 5, u"x"_s, {QString()}},
        {"empty field picks the empty selector", 6, QString(), {u"No make"_s}},
        {"selector line and nothing else", 7, u"x"_s, {QString()}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(menuFor(c.list, c.selecting), c.rows);
    }
    // A list that cannot be read leaves the menu as it was.
    EXPECT_EQ(menuFor(9, u"x"_s), QStringList{QString()});
}

TEST_P(PickLists, AChosenValueGoesToTheArrowsField) {
    // Pairs of list number and receiving field. The two can differ: list 7 fills field 16, not
    // field 7.
    const std::pair<int, int> lists[] = {{1, 1}, {6, 6}, {7, 16}, {8, 36}, {9, 19}, {15, 25}};
    for (const auto& [list, field] : lists) {
        SCOPED_TRACE(list);
        writeFile(u"DataList/datalist%1"_s.arg(list), "First\nSecond\n");
        // Cleared on each pass, or the mark left by the previous list would satisfy the check
        // below.
        ui::recordPageState(window()).update = 0;
        responder_.chooseMenuItem(1);
        clickArrow(list - 1);
        EXPECT_EQ(item(field).text(), u"Second"_s);
        EXPECT_EQ(ui::recordPageState(window()).update, 1);
    }
    // Closed without a choice: the field stays, the record counts as changed.
    item(1).setText(u"Kept"_s);
    ui::recordPageState(window()).update = 0;
    // A choice of -1 stands for a menu closed without picking a row.
    responder_.chooseMenuItem(-1);
    clickArrow(0);
    EXPECT_EQ(item(1).text(), u"Kept"_s);
    EXPECT_EQ(ui::recordPageState(window()).update, 1);
}

TEST_P(PickLists, ReadOnlyOperatorsChooseNothing) {
    // The list exists, so it is the access level that stops the click. Unlike a menu closed
    // without a choice, the refusal leaves the record unmarked.
    writeFile(u"DataList/datalist1"_s, "First\n");
    init::userlevel = init::UserLevel::ReadOnly;
    clickArrow(0);
    EXPECT_EQ(responder_.messages(), QStringList{u"Your access level does not allow changes to the records"_s});
    EXPECT_EQ(ui::recordPageState(window()).update, 0);
}

TEST_P(PickLists, TheLocationArrowsOpenThePickerTheStockArrowAfterSaving) {
    insert(u"locations"_s, u"L1"_s);
    showPage(ui::MainWindow::ItemPage);
    // Puts an item on the page that has an ID but no row in the table yet, so stored() can tell
    // whether an arrow saved it.
    window().buttonitems(4);
    const QString id = item(0).text();
    clickArrow(15);
    ASSERT_TRUE(platform::existingInstance<ui::ListWindow>());
    EXPECT_EQ(platform::existingInstance<ui::ListWindow>()->datalist, u"ambrelloc"_s);
    EXPECT_FALSE(stored(u"items"_s, id, 0));  // the detail panel's arrow does not save
    // The picker has to go before the second arrow is tried, or the later check for an open window
    // would find this one.
    delete platform::existingInstance<ui::ListWindow>();

    QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(control("PopupArrow2").widget(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(control("PopupArrow2").widget(), &release);
    // The new item now has its row, so this arrow saved the record as well as opening the picker,
    // which lists the single location L1.
    EXPECT_TRUE(stored(u"items"_s, id, 0));
    ASSERT_TRUE(platform::existingInstance<ui::ListWindow>());
    EXPECT_EQ(platform::existingInstance<ui::ListWindow>()->ListBox1().rowCount(), 1);
    delete platform::existingInstance<ui::ListWindow>();
}

INSTANTIATE_TEST_SUITE_P(Backends, PickLists, ::testing::Values(Backend::Embedded), backendParamName);

}  // namespace
}  // namespace ambrel::testing
