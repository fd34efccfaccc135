// Leaving a record page: what the save on leave writes, and what it leaves pending.
#include "ui/recordpages/RecordPagesTest.h"

#include "core/EditRight.h"
#include "core/Init.h"
#include "data/records/RecordStore.h"
#include "desk/Asking.h"
#include "desk/RecordDesk.h"
#include "platform/widgets/PagePanel.h"
#include "ui/main/MainRecordScreen.h"
#include "ui/main/MainWindow.h"

#include <QKeyEvent>

using namespace Qt::StringLiterals;

namespace ambrel::testing {
namespace {

using SaveOnLeave = RecordPagesTest;

TEST_P(SaveOnLeave, NothingPendingTouchesNoDatabase) {
    insert(u"items"_s, u"I1"_s, {{1, u"Drill"_s}});
    desk::dbitemgoto(u"I1"_s, u"items", 0);
    showPage(ui::MainWindow::ItemPage);
    traceStatements();
    window().updateornot();
    EXPECT_TRUE(traced_.isEmpty()) << traced_.join(u'\n').toStdString();
}

TEST_P(SaveOnLeave, TypedEditsAreSavedWhereverTheLeaveComesFrom) {
    insert(u"users"_s, u"U1"_s, {{2, u"Ann"_s}});
    showPage(ui::MainWindow::UserPage);
    desk::dbitemgoto(u"U1"_s, u"users", 0);
    user(2).setText(QString());
    typeKeys(user(2), u"Anna"_s);
    EXPECT_EQ(ui::recordPageState(window()).update, 1);
    // The edits belong to the user page, also when the record list is shown by then.
    showPage(ui::MainWindow::RecordListPage);
    window().updateornot();
    EXPECT_EQ(stored(u"users"_s, u"U1"_s, 2), u"Anna"_s);
    EXPECT_EQ(ui::recordPageState(window()).update, 0);
}

// A new record is added once, as it stands; it is written again only when it is changed again, so
// that a later leave never writes this page's copy over what another desk saved meanwhile.
TEST_P(SaveOnLeave, NewRecordsAreAddedOnceAndSavedAgainOnlyWhenChangedAgain) {
    showPage(ui::MainWindow::ItemPage);
    window().buttonitems(4);
    const QString id = item(0).text();
    ASSERT_FALSE(id.isEmpty());
    typeKeys(item(1), u"Ladder"_s);
    EXPECT_EQ(ui::recordPageState(window()).newrec, 1);
    EXPECT_EQ(ui::recordPageState(window()).update, 1);

    window().updateornot();
    EXPECT_EQ(stored(u"items"_s, id, 1), u"Ladder"_s);
    EXPECT_EQ(ui::recordPageState(window()).newrec, 0);
    EXPECT_EQ(ui::recordPageState(window()).update, 0);

    execute(init::itemsbase, u"update items set itemfield1 = 'Ladder, checked'"_s);
    traceStatements();
    window().updateornot();
    EXPECT_TRUE(traced_.isEmpty()) << traced_.join(u'\n').toStdString();

    typeKeys(item(2), u"Acme"_s);
    window().updateornot();
    EXPECT_EQ(stored(u"items"_s, id, 2), u"Acme"_s);
    EXPECT_EQ(stored(u"items"_s, id, 1), u"Ladder, checked"_s);
    EXPECT_EQ(ui::recordPageState(window()).update, 0);
}

// Leaving a new record's page that nobody typed on adds it all the same, under its proposed ID.
TEST_P(SaveOnLeave, AnUntouchedNewRecordIsAddedOnLeaving) {
    showPage(ui::MainWindow::UserPage);
    window().buttonlayers(4);
    const QString id = user(0).text();
    ASSERT_FALSE(id.isEmpty());
    EXPECT_EQ(ui::recordPageState(window()).update, 0);
    window().updateornot();
    EXPECT_EQ(ids(u"users"_s), QStringList{id});
    EXPECT_EQ(ui::recordPageState(window()).newrec, 0);
}

TEST_P(SaveOnLeave, LabelEditingDropsTheNewRecord) {
    showPage(ui::MainWindow::ItemPage);
    window().buttonitems(4);
    const QString id = item(0).text();
    control("itemlabels").setVisible(true);
    window().updateornot();
    EXPECT_EQ(ui::recordPageState(window()).newrec, 0);
    EXPECT_FALSE(stored(u"items"_s, id, 0));
}

// A refused add, told once, leaves no new record behind that the next leave (Delete, Quit) would add
// again and be refused again; what the operator then types is saved as an edit, asked about first.
TEST_P(SaveOnLeave, ARefusedAddIsNoNewRecordAnyMore) {
    const struct {
        const char* name;
        QString id;
        bool takenMeanwhile;  // another desk adds the ID after this one proposed it
        QStringList told;
    } cases[] = {
        {"a blank ID", QString(), false, {}},
        {"an ID taken meanwhile",
         u"R1"_s,
         true,
         {u"Duplicated number for item. Could not update record.  Please check serial number settings."_s}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        execute(init::itemsbase, u"delete from items"_s);
        showPage(ui::MainWindow::ItemPage);
        window().buttonitems(4);
        item(0).setText(test.id);
        typeKeys(item(1), u"Rope"_s);
        if (test.takenMeanwhile) insert(u"items"_s, test.id, {{1, u"Theirs"_s}});
        responder_.clear();
        window().updateornot();
        EXPECT_EQ(responder_.messages(), test.told);
        EXPECT_EQ(window().TabPanel1().value(), init::mainscreen);
        EXPECT_EQ(ui::recordPageState(window()).newrec, 0);

        // The quit road's leave: nothing more to tell or write.
        responder_.clear();
        window().updateornot();
        EXPECT_TRUE(responder_.messages().isEmpty()) << responder_.messages().join(u'|').toStdString();
        EXPECT_EQ(ids(u"items"_s), test.takenMeanwhile ? QStringList{test.id} : QStringList());
    }
    // An ID typed on the page afterwards is an edit of a record that is not there: asked, then added.
    showPage(ui::MainWindow::ItemPage);
    item(0).setText(QString());
    typeKeys(item(0), u"R2"_s);
    responder_.answer(platform::Answer::Yes);
    window().updateornot();
    EXPECT_EQ(responder_.questions(), QStringList{u"Are you sure you wish to add a new record"_s});
    EXPECT_EQ(stored(u"items"_s, u"R2"_s, 1), u"Rope"_s);
}

TEST_P(SaveOnLeave, ReadOnlyOperatorsWriteNothing) {
    insert(u"items"_s, u"I1"_s, {{1, u"Drill"_s}});
    showPage(ui::MainWindow::ItemPage);
    desk::dbitemgoto(u"I1"_s, u"items", 0);
    for (const init::UserLevel level : {init::UserLevel::Reports, init::UserLevel::ReadOnly}) {
        init::userlevel = level;
        item(1).setText(u"Changed"_s);
        ui::recordPageState(window()).update = 1;
        window().updateornot();
        EXPECT_EQ(stored(u"items"_s, u"I1"_s, 1), u"Drill"_s);
        EXPECT_EQ(ui::recordPageState(window()).update, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, SaveOnLeave, ::testing::Values(Backend::Embedded), backendParamName);

}  // namespace
}  // namespace ambrel::testing
