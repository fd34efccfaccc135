// The Box4 buttons: their drop-down menus on press and their commands on release.
#include "ui/main/MainWindowFixture.h"

#include "core/Init.h"
#include "labels/LayoutFiles.h"
#include "labels/Parselabels.h"
#include "platform/widgets/ContextualMenu.h"
#include "platform/widgets/Events.h"
#include "platform/widgets/ListBox.h"
#include "platform/widgets/PagePanel.h"
#include "ui/main/ItemDetails.h"
#include "ui/main/MainHandlers.h"
#include "ui/main/MainServices.h"
#include "ui/main/NavMenuAction.h"

#include <QDir>

namespace ambrel::ui {
namespace {

// The record pages' commands as the buttons issue them.
class RecordingRecords final : public RecordCommands {
public:
    // The text built here, command and number, is what the tables below compare, for example
    // "buttonlayers 24".
    void buttonitems(MainWindow&, int button) override { calls << QStringLiteral("buttonitems %1").arg(button); }
    void buttonlayers(MainWindow&, int button) override { calls << QStringLiteral("buttonlayers %1").arg(button); }
    QStringList calls;
};

class RecordingImport final : public ImportCommands {
public:
    // Keeps the bare file name, so the expected entries do not contain the test's own directory:
    // "ListBox5 first.csv 1" is list, file and line.
    void loadfirstlineimport(MainWindow&, platform::ListBox& list, const QString& path, int line) override {
        calls << QStringLiteral("%1 %2 %3").arg(list.name(), QFileInfo(path).fileName()).arg(line);
    }
    QStringList calls;
};

class Box4BarTest : public MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so without this check
        // the lines below would go on with a window that may not exist.
        if (HasFatalFailure()) return;
        installItemDetails();
        // The services share ownership of the recorders with the fixture, so a test can read the
        // calls through its own pointer.
        MainServices::current().records = records_;
        MainServices::current().imports = import_;
        // Stands in for the real handler of a chosen menu entry and notes the menu's code with the
        // entry's text, as in "62 Lookup all new items on the internet". Nothing is carried out.
        MainHandlers::set("NavMenu_Action", [this](MainWindow& w, platform::EventArgs& args) {
            chosen_ << QStringLiteral("%1 %2").arg(navmenuaction::navMenuState(w).navlistchoice).arg(args.text);
            return false;
        });
        // The layout group, path and name are globals; clearing them keeps one test's choice out
        // of the next.
        parselabels::resetState();
    }
    // Presses and releases a member as the button does; what the press answered.
    bool click(int member) {
        platform::EventArgs press{.index = member};
        const bool taken = MainHandlers::call("Box4_MouseDown", window(), press);
        platform::EventArgs release{.index = member};
        MainHandlers::call("Box4_MouseUp", window(), release);
        return taken;
    }
    // The menu a press builds (dismissed).
    QStringList menuOf(int member) {
        // -1 stands for a menu dismissed without a choice, so the action handler stays out of it,
        // while the rows that were built can still be read from the window's menu.
        responder_.chooseMenuItem(-1);
        EXPECT_FALSE(click(member));
        QStringList rows;
        const platform::ContextualMenu& menu = window().NavMenu();
        for (int row = 0; row < menu.rowCount(); ++row) rows << menu.row(row);
        return rows;
    }
    // Writes a layout of two lines ended by carriage returns, a label header and then the title
    // line. The path may include a group, as in "Labels/Small", whose folder is made first.
    void layout(const QString& relative, const QString& title) {
        const QString file = QStringLiteral("LabelTemplates/") + relative;
        QDir().mkpath(QFileInfo(path(file)).path());
        writeFile(file, (QStringLiteral("<Label|T=0|L=0|>\r") + title + QStringLiteral("\r")).toUtf8());
    }

    std::shared_ptr<RecordingRecords> records_ = std::make_shared<RecordingRecords>();
    std::shared_ptr<RecordingImport> import_ = std::make_shared<RecordingImport>();
    QStringList chosen_;
};

TEST_F(Box4BarTest, FixedMenusAndTheirCodes) {
    struct Case {
        int member;
        int code;
        QStringList rows;
    };
    // For members 0, 1, 2 and 22 the code is the member plus 30, so 22 gives 52. Member 17 breaks
    // the pattern with 62, so the codes cannot simply be calculated from the member.
    const Case cases[] = {
        {0,
         30,
         {QStringLiteral("Hide Margins"), QStringLiteral("Set As Default Layout"),
          QStringLiteral("Create or Edit QuickReport/Label"), QStringLiteral("-"), QStringLiteral("Edit Layout"),
          QStringLiteral("Edit Size")}},
        {1, 31, {QStringLiteral("View As List"), QStringLiteral("Export As CSV File")}},
        {2, 32, {QStringLiteral("Print"), QStringLiteral("Page SetUp"), QStringLiteral("Print To Thermal Printer")}},
        {22, 52, {QStringLiteral("Export as csv delimited file"), QStringLiteral("Export as tab delimited file")}},
        {17,
         62,
         {QStringLiteral("Lookup this item on the internet"), QStringLiteral("Lookup all new items on the internet")}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.member);
        EXPECT_EQ(menuOf(row.member), row.rows);
        // The code is stored when the menu is built, so it is there even though menuOf dismissed
        // the menu.
        EXPECT_EQ(navmenuaction::navMenuState(window()).navlistchoice, row.code);
    }
    // The margins entry follows the margin panel's page.
    window().control<platform::PagePanel>(u"marginc")->setValue(1);
    EXPECT_EQ(menuOf(0).value(0), QStringLiteral("Adjust Margins"));

    // A chosen entry goes to the menu's handler with the menu's code.
    responder_.chooseMenuItem(1);
    EXPECT_FALSE(click(17));
    EXPECT_EQ(chosen_, QStringList{QStringLiteral("62 Lookup all new items on the internet")});
    EXPECT_TRUE(records_->calls.isEmpty());
}

TEST_F(Box4BarTest, LayoutMenusListGroupsAndTitles) {
    // Two layouts lie in LabelTemplates itself and two in groups. "Stock" has no title, so its
    // file name must serve as one, and the hidden file must not appear in a menu.
    layout(QStringLiteral("Overdue"), QStringLiteral("<Title=Overdue Items>"));
    layout(QStringLiteral("Stock"), QStringLiteral("no title line"));
    layout(QStringLiteral("Labels/Small"), QStringLiteral("<Title=Small Label>"));
    layout(QStringLiteral("CurrentItem/Shelf"), QStringLiteral("<Title=Shelf>"));
    writeFile(QStringLiteral("LabelTemplates/.hidden"), "x");

    // "Reports" comes first though no such folder exists here; it stands for LabelTemplates
    // itself. The real folders follow, and the loose layouts are not listed.
    EXPECT_EQ(menuOf(3),
              QStringList({QStringLiteral("Reports"), QStringLiteral("CurrentItem"), QStringLiteral("Labels")}));
    EXPECT_EQ(navmenuaction::navMenuState(window()).navlistchoice, 33);
    EXPECT_EQ(menuOf(5).value(0), QStringLiteral("Reports"));
    EXPECT_EQ(navmenuaction::navMenuState(window()).navlistchoice, 35);

    // "Reports" and no group both list LabelTemplates itself.
    for (const QString& group : {QString(), QStringLiteral("Reports")}) {
        parselabels::labelfolder = group;
        EXPECT_EQ(menuOf(4), QStringList({QStringLiteral("Overdue Items"), QStringLiteral("Stock")}));
        // lpath2 holds the folder that was just listed. Comparing as QDir ignores a difference
        // such as a slash at the end.
        EXPECT_EQ(QDir(parselabels::lpath2), QDir(path(QStringLiteral("LabelTemplates"))));
    }
    parselabels::labelfolder = QStringLiteral("Labels");
    EXPECT_EQ(menuOf(6), QStringList{QStringLiteral("Small Label")});
    EXPECT_EQ(navmenuaction::navMenuState(window()).navlistchoice, 36);
    // A group whose folder does not exist gives an empty menu, not an error.
    parselabels::labelfolder = QStringLiteral("Missing");
    EXPECT_EQ(menuOf(6), QStringList());

    // The item page's Print menu makes CurrentItem the group, even when dismissed.
    EXPECT_EQ(menuOf(30), QStringList({QStringLiteral("Print A Label For This Item"), QStringLiteral("Shelf")}));
    EXPECT_EQ(navmenuaction::navMenuState(window()).navlistchoice, 63);
    EXPECT_EQ(parselabels::labelfolder, QStringLiteral("CurrentItem"));
    // No group was assigned for this call: member 4 lists CurrentItem because member 30 left it as
    // the group.
    EXPECT_EQ(menuOf(4), QStringList{QStringLiteral("Shelf")});
}

TEST_F(Box4BarTest, RecordButtonsIssueTheirCommandsWithinTheEditRight) {
    struct Case {
        int member;
        const char* command;
        // Whether the command alters records and so needs the edit right. Members 24, 25 and 26 do
        // not, and must work at any level in the table below.
        bool changes;
    };
    const Case cases[] = {
        {8, "buttonlayers 24", true}, {9, "buttonlayers 25", true},  {10, "buttonlayers 26", true},
        {11, "buttonlayers 4", true}, {12, "buttonlayers 6", true},  {13, "buttonlayers 5", true},
        {14, "buttonitems 4", true},  {15, "buttonitems 12", true},  {16, "buttonitems 5", true},
        {23, "buttonitems 6", true},  {24, "buttonitems 10", false}, {25, "buttonitems 9", false},
        {26, "buttonitems 8", false},
    };
    struct Access {
        const char* name;
        init::UserLevel level;
        bool readonly;
        bool mayChange;
    };
    // The last row shows that the read-only setting outweighs the level: full access with the
    // setting on may change nothing.
    const Access accesses[] = {
        {"full access", init::UserLevel::FullAccess, false, true},
        {"editing", init::UserLevel::Editing, false, true},
        {"edit and import", init::UserLevel::EditImport, false, true},
        {"reports", init::UserLevel::Reports, false, false},
        {"read only", init::UserLevel::ReadOnly, false, false},
        {"the read-only setting", init::UserLevel::FullAccess, true, false},
    };
    for (const Access& access : accesses) {
        SCOPED_TRACE(access.name);
        init::userlevel = access.level;
        // Written on each pass, false included, so the setting always matches the row and is not
        // left over from an earlier one.
        init::prefsdictionary.setValue(QStringLiteral("readonly"), access.readonly);
        for (const Case& row : cases) {
            SCOPED_TRACE(row.member);
            records_->calls.clear();
            responder_.clear();
            // Shown first so that its hiding can be seen. It must be hidden after a refused click
            // as well as after one that ran.
            window().control(u"hover")->setVisible(true);
            EXPECT_TRUE(click(row.member));
            // For the reports level, member 14 is refused with one message and no command, while
            // member 24 runs with no message.
            const bool runs = access.mayChange || !row.changes;
            EXPECT_EQ(records_->calls, runs ? QStringList{QString::fromLatin1(row.command)} : QStringList());
            EXPECT_EQ(responder_.messages().size(), runs ? 0 : 1);
            EXPECT_FALSE(window().control(u"hover")->visible());
        }
    }
}

TEST_F(Box4BarTest, ImportWizardLines) {
    // irecnum holds the number of the import line on show. Member 19 chooses the file, 21 steps
    // forward and 20 steps back.
    window().control(u"irecnum")->setText(QStringLiteral("1"));
    // Before a file is chosen the arrows do nothing.
    click(21);
    EXPECT_TRUE(import_->calls.isEmpty());
    EXPECT_EQ(window().control(u"irecnum")->text(), QStringLiteral("1"));

    writeFile(QStringLiteral("first.csv"), "a,b\r\n");
    responder_.choosePath(path(QStringLiteral("first.csv")));
    click(19);
    click(21);
    click(21);
    EXPECT_EQ(window().control(u"irecnum")->text(), QStringLiteral("3"));
    // Choosing a file starts at line 1 again; "<<" on line 1 shows line 1 again.
    writeFile(QStringLiteral("second.csv"), "c\r\n");
    responder_.choosePath(path(QStringLiteral("second.csv")));
    click(19);
    // The number does not go below 1, but the line is loaded again, which is why second.csv 1 is
    // listed twice below.
    click(20);
    EXPECT_EQ(import_->calls,
              QStringList({QStringLiteral("ListBox5 first.csv 1"), QStringLiteral("ListBox5 first.csv 2"),
                           QStringLiteral("ListBox5 first.csv 3"), QStringLiteral("ListBox5 second.csv 1"),
                           QStringLiteral("ListBox5 second.csv 1")}));
    // The field keeps the full path, while the recorder shortened it to the file name.
    EXPECT_EQ(window().control(u"impofilename")->text(), path(QStringLiteral("second.csv")));
    // A cancelled dialog changes nothing.
    responder_.choosePath(QString());
    click(19);
    EXPECT_EQ(window().control(u"impofilename")->text(), path(QStringLiteral("second.csv")));
}

TEST_F(Box4BarTest, ReportWizardFields) {
    auto* fields = window().control<platform::ListBox>(u"ListBox6");
    auto* chosen = window().control<platform::ListBox>(u"ListBox7");
    // Each row holds the field's name and then its number; the chosen list has the two the other
    // way round.
    fields->addRow(QStringList{QStringLiteral("Description"), QStringLiteral("1")});
    fields->addRow(QStringList{QStringLiteral("Make"), QStringLiteral("2")});
    click(28);  // nothing selected
    EXPECT_EQ(chosen->rowCount(), 0);
    fields->setListIndex(1);
    // The same field is added twice on purpose: the wizard does not refuse duplicates, so two rows
    // are expected.
    click(28);
    click(28);
    ASSERT_EQ(chosen->rowCount(), 2);
    // Row 1 is the second copy of "Make", with its number 2 now in the first column.
    EXPECT_EQ(chosen->cell(1, 0), QStringLiteral("2"));
    EXPECT_EQ(chosen->cell(1, 1), QStringLiteral("Make"));
    // Fields are copied, not moved, so the source list keeps both of its rows.
    EXPECT_EQ(fields->rowCount(), 2);
    chosen->setListIndex(0);
    // Removes the selected row alone; the other copy of the same field stays.
    click(27);
    EXPECT_EQ(chosen->rowCount(), 1);
}

TEST_F(Box4BarTest, SetListReplacesTheRecordTypesListLayout) {
    layout(QStringLiteral("Item List"), QStringLiteral("<Title=Item List>"));
    layout(QStringLiteral("User List"), QStringLiteral("<Title=User List>"));
    layout(QStringLiteral("Reports Shelf"), QStringLiteral("<Title=Shelf list>"));
    // The source is given by its full path, while the target below is a bare name within
    // LabelTemplates.
    parselabels::labellayoutname = path(QStringLiteral("LabelTemplates/Reports Shelf"));
    // The mode remembers the layout of the kind it was started for.
    navmenuaction::navMenuState(window()).setlistlayout = QStringLiteral("Item List");
    click(7);
    // Compares whole files, so the copy must carry the source's title line too and the target's
    // former title is gone.
    EXPECT_EQ(readFile(QStringLiteral("LabelTemplates/Item List")),
              readFile(QStringLiteral("LabelTemplates/Reports Shelf")));

    // Started for users; a personality's word for users comes in while the mode is on.
    navmenuaction::navMenuState(window()).setlistlayout = QStringLiteral("User List");
    // The word for users changes after the mode has started. The copy must still reach "User
    // List", so the target has to come from the remembered name and not be built from the current
    // word.
    init::data2title = QStringLiteral("student");
    click(7);
    EXPECT_EQ(readFile(QStringLiteral("LabelTemplates/User List")),
              readFile(QStringLiteral("LabelTemplates/Reports Shelf")));

    // No layout chosen, or one that is gone: nothing copied.
    const QByteArray items = readFile(QStringLiteral("LabelTemplates/Item List"));
    navmenuaction::navMenuState(window()).setlistlayout = QStringLiteral("Item List");
    parselabels::labellayoutname = path(QStringLiteral("LabelTemplates/gone"));
    click(7);
    parselabels::labellayoutname.clear();
    click(7);
    EXPECT_EQ(readFile(QStringLiteral("LabelTemplates/Item List")), items);

    // Outside the mode the button sets nothing.
    navmenuaction::navMenuState(window()).setlistlayout.clear();
    parselabels::labellayoutname = path(QStringLiteral("LabelTemplates/Reports Shelf"));
    // The item layout already matches the old source, so a further copy would go unnoticed. Giving
    // the source a new title makes an unwanted copy show up in the comparison.
    layout(QStringLiteral("Reports Shelf"), QStringLiteral("<Title=Other>"));
    click(7);
    EXPECT_EQ(readFile(QStringLiteral("LabelTemplates/Item List")), items);
}

}  // namespace
}  // namespace ambrel::ui
