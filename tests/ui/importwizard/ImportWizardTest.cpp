// The import wizard page as the operator uses it: the file chosen, the map lined up, the options
// set and Import pressed, with the busy window, the messages and the home page after it; and the
// handheld synchronisation commands.
#include "ui/main/MainWindowFixture.h"

#include "core/Datastore.h"
#include "core/Init.h"
#include "data/TestDatabases.h"
#include "platform/Pictures.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/CheckBox.h"
#include "platform/widgets/Grab.h"
#include "platform/widgets/ListBox.h"
#include "platform/widgets/PagePanel.h"
#include "platform/widgets/PopupMenu.h"
#include "platform/widgets/StaticText.h"
#include "platform/widgets/WindowInstance.h"
#include "ui/common/fieldnames.h"
#include "ui/importwizard/ImportWizard.h"
#include "ui/main/ItemDetails.h"
#include "ui/main/LayoutCommands.h"
#include "ui/main/MainHandlers.h"
#include "ui/main/MainNavigation.h"
#include "ui/main/MainServices.h"
#include "ui/main/MenuButtons.h"
#include "ui/recordpages/RecordPages.h"

#include <QDir>

namespace ambrel::ui {
namespace {

using namespace Qt::StringLiterals;

class ImportWizard : public MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        if (HasFatalFailure()) return;
        testing::setUpEmbeddedDatabases(path(u"data"_s));
        // In the order of the program's entry.
        installItemDetails();
        installImportWizard();
        MainNavigation::install();
        installRecordPages();
        window();
    }
    void TearDown() override {
        setCancelProbeForTests({});
        MainWindowFixture::TearDown();
    }

    void press(int member) {
        platform::EventArgs args{.index = member};
        MainHandlers::call("BevelButton1_Action", window(), args);
    }
    void clickBox4(int member) {
        platform::EventArgs args{.index = member};
        MainHandlers::call("Box4_MouseUp", window(), args);
    }
    platform::ListBox& list(QStringView name) { return *window().control<platform::ListBox>(name); }
    int step() { return window().control<platform::PagePanel>(u"PagePanel2")->value(); }
    QStringList column(QStringView name, int column) {
        QStringList cells;
        for (int row = 0; row < list(name).rowCount(); ++row) cells << list(name).cell(row, column);
        return cells;
    }
    QStringList ids() { return testing::columnValues(init::itemsbase, u"items"_s, u"itemfield0"_s); }

    testing::RecordingBusy busy_;
};

TEST_F(ImportWizard, AFileImportedThroughTheThreeSteps) {
    writeFile(u"stock.csv"_s, "Code,Name,Maker\r\n7,Drill,Acme\r\n8,Saw,\"Big, Co\"\r\n,Nothing,x\r\n");
    menubuttons::importWizard(window(), u"items"_s, menubuttons::NameOrder::Show);
    EXPECT_EQ(window().TabPanel1().value(), MainWindow::ImportPage);
    EXPECT_EQ(list(u"ListBox8").rowCount(), 25);
    EXPECT_EQ(window().control<platform::PopupMenu>(u"PopupMenu10")->rowCount(), 7);

    // Step 1: the file; its first record fills the list beside the fields.
    responder_.choosePath(path(u"stock.csv"_s));
    clickBox4(19);
    EXPECT_EQ(column(u"ListBox5", 0).mid(0, 4), (QStringList{u"Code"_s, u"Name"_s, u"Maker"_s, u"-Blank Line-"_s}));
    EXPECT_EQ(list(u"ListBox5").rowCount(), 43);
    press(14);
    EXPECT_EQ(step(), 1);

    // Step 2: the maker lined up beside Make, a blank line beside Description's old place kept.
    clickBox4(21);  // the next record of the file on view
    EXPECT_EQ(list(u"ListBox5").cell(0, 0), u"7"_s);
    ASSERT_TRUE(QDir().mkpath(QStringLiteral(AMBREL_PICTURE_FOLDER)));
    ASSERT_TRUE(platform::savePicture(platform::grabImage(window()),
                                      QStringLiteral(AMBREL_PICTURE_FOLDER "/import-wizard-step-2.png"), "PNG")
                    .ok());
    press(15);
    EXPECT_EQ(step(), 2);

    // Step 3: the first line holds names; IDs filled to four digits; Import.
    window().control<platform::CheckBox>(u"CheckBox5")->setValue(true);
    window().control<platform::PopupMenu>(u"PopupMenu3")->setListIndex(3);  // "To 4 Digits"
    responder_.clear();
    press(17);
    EXPECT_EQ(ids(), (QStringList{u"0007"_s, u"0008"_s}));
    EXPECT_EQ(testing::tableRows(init::itemsbase, u"items"_s).filter(u"itemfield2=Big, Co"_s).size(), 1);
    EXPECT_EQ(init::numitems, 2);
    EXPECT_EQ(busy_.log.first(), u"show Importing In Progress..."_s);
    EXPECT_EQ(busy_.log.last(), u"close"_s);
    EXPECT_TRUE(busy_.log.contains(u"text Importing In Progress...\rNow importing item 3"_s));
    // The record without an ID is reported, with the counts.
    EXPECT_EQ(
        responder_.messages(),
        (QStringList{
            u"3 records were read from 4 lines, the first line passed over as column names.\n"
            u"2 records were written (2 new, 0 changed).\n1 record was not imported:\nRecord 3 (line 4): empty ID"_s}));
    EXPECT_EQ(window().TabPanel1().value(), init::mainscreen);
    EXPECT_EQ(datastore::import, datastore::ImportState::None);
}

// The map lined up in step 2 stays while the operator looks at other records of the file ("<<" and
// ">>"): the values change, the rows do not; a new file comes in its own order again.
TEST_F(ImportWizard, OtherRecordsPreviewedKeepTheLinedUpMap) {
    writeFile(u"stock.csv"_s, "Code,Notes,Model\r\n7,fragile,X1\r\n8,heavy,X2\r\n");
    menubuttons::importWizard(window(), u"items"_s, menubuttons::NameOrder::Show);
    ASSERT_EQ(list(u"ListBox8"_s).cell(3, 1), u"3"_s);   // the item's third field
    ASSERT_EQ(list(u"ListBox8"_s).cell(8, 1), u"36"_s);  // its notes
    responder_.choosePath(path(u"stock.csv"_s));
    clickBox4(19);
    press(14);
    // Dragged into place: the code beside the ID, the model beside field 3, the notes beside notes.
    platform::ListBox& source = list(u"ListBox5");
    source.deleteAllRows();
    QStringList order(43, u"B"_s);
    order[0] = u"1"_s;
    order[3] = u"3"_s;
    order[8] = u"2"_s;
    for (const QString& number : order) {
        const QString value = number == u"1" ? u"Code"_s : number == u"2" ? u"Notes"_s : u"Model"_s;
        source.addRow(QStringList{number == u"B" ? u"-Blank Line-"_s : value, number});
    }
    clickBox4(21);  // ">>"
    EXPECT_EQ(column(u"ListBox5", 1), order);
    EXPECT_EQ(source.cell(0, 0), u"7"_s);
    EXPECT_EQ(source.cell(3, 0), u"X1"_s);
    EXPECT_EQ(source.cell(8, 0), u"fragile"_s);
    clickBox4(21);
    clickBox4(20);  // "<<"
    EXPECT_EQ(column(u"ListBox5", 1), order);
    EXPECT_EQ(source.cell(8, 0), u"fragile"_s);

    press(15);
    window().control<platform::CheckBox>(u"CheckBox5")->setValue(true);
    responder_.clear();
    press(17);
    const QStringList rows = testing::tableRows(init::itemsbase, u"items"_s);
    EXPECT_EQ(rows.filter(u"itemfield3=X1"_s).size(), 1);
    EXPECT_EQ(rows.filter(u"itemfield36=heavy"_s).size(), 1);  // the notes
    EXPECT_EQ(rows.filter(u"itemfield1=fragile"_s).size(), 0);

    // A new file: its own order.
    writeFile(u"other.csv"_s, "a,b\r\n");
    menubuttons::importWizard(window(), u"items"_s, menubuttons::NameOrder::Show);
    responder_.choosePath(path(u"other.csv"_s));
    clickBox4(19);
    EXPECT_EQ(column(u"ListBox5", 1).mid(0, 3), (QStringList{u"1"_s, u"2"_s, u"B"_s}));
}

TEST_F(ImportWizard, CancelledByTheOperatorAndAFileThatWentAway) {
    QByteArray lines;
    for (int n = 1; n <= 1200; ++n) lines += "I" + QByteArray::number(n) + ",x\n";
    writeFile(u"many.csv"_s, lines);
    menubuttons::importWizard(window(), u"items"_s, menubuttons::NameOrder::Show);
    responder_.choosePath(path(u"many.csv"_s));
    clickBox4(19);
    // The Control key is pressed while record 700 is handled, in the second batch: that record stays
    // written with all before it, and the message says how many.
    int asked = 0;
    setCancelProbeForTests([&asked] { return ++asked == 700; });
    responder_.clear();
    press(17);
    EXPECT_EQ(responder_.messages(),
              QStringList{u"Import cancelled\n700 records were written before the cancel (700 new, 0 changed)."_s});
    EXPECT_EQ(ids().size(), 700);
    EXPECT_TRUE(ids().contains(u"I700"_s));
    EXPECT_FALSE(ids().contains(u"I701"_s));
    EXPECT_EQ(busy_.log.last(), u"close"_s);

    QFile::remove(path(u"many.csv"_s));
    menubuttons::importWizard(window(), u"items"_s, menubuttons::NameOrder::Show);
    responder_.clear();
    busy_.log.clear();
    press(17);
    EXPECT_EQ(responder_.messages(), QStringList{u"Import cancelled no file chosen"_s});
    EXPECT_TRUE(busy_.log.isEmpty());
    EXPECT_EQ(window().TabPanel1().value(), init::mainscreen);
}

TEST_F(ImportWizard, AnOperatorWhoMayNotChangeRecordsImportsNothing) {
    writeFile(u"one.csv"_s, "R1,x\n");
    init::prefsdictionary.setValue(u"readonly"_s, true);
    menubuttons::importWizard(window(), u"items"_s, menubuttons::NameOrder::Show);
    window().control(u"impofilename")->setText(path(u"one.csv"_s));
    press(17);
    init::prefsdictionary.setValue(u"sptdata"_s, path(u"hotsync"_s));
    writeFile(u"hotsync/AmbrelPTM.txt"_s, ",R2,x,,,,,\r");
    MainServices::current().imports->syncronisemobile(window(), 0);
    EXPECT_EQ(responder_.messages(), QStringList(2, u"Your access level does not allow changes to the records"_s));
    EXPECT_TRUE(ids().isEmpty());
}

TEST_F(ImportWizard, TheStepButtonsOfBothWizards) {
    menubuttons::importWizard(window(), u"users"_s, menubuttons::NameOrder::Hide);
    press(14);
    press(15);
    EXPECT_EQ(step(), 2);
    press(18);
    EXPECT_EQ(step(), 1);
    press(12);  // Cancel: the home page
    EXPECT_EQ(window().TabPanel1().value(), init::mainscreen);
    // Create on the report wizard's last step reaches the quick report builder.
    struct Created final : LayoutCommands {
        int calls = 0;
        void createquickreport(MainWindow&) override { ++calls; }
    };
    auto created = std::make_shared<Created>();
    MainServices::current().layouts = created;
    press(2);
    EXPECT_EQ(created->calls, 1);
    EXPECT_TRUE(responder_.messages().isEmpty());
}

TEST_F(ImportWizard, AUserImportGoesIntoTheUsersWhenTheItemTitleBeginsTheUserTitle) {
    init::data1title = u"book"_s;
    init::data2title = u"booker"_s;
    writeFile(u"people.csv"_s, "P1,Ann\nP2,Bob\n");
    menubuttons::importWizard(window(), u"users"_s, menubuttons::NameOrder::Hide);
    EXPECT_TRUE(window().Toplabel().text().startsWith(u"Book"_s));
    window().control(u"impofilename")->setText(path(u"people.csv"_s));
    press(17);
    // Both records went into the users (their IDs made by the users' numbering), none into the items.
    EXPECT_EQ(testing::columnValues(init::userbase, u"users"_s, u"userfield0"_s).size(), 2);
    EXPECT_TRUE(ids().isEmpty());
}

// The main window's hidden button opens the field-name editor on the item fields; the filler gives the
// other tables too, always with the numbers of the import's target list, even on the report wizard's
// list, whose own numbers differ.
TEST_F(ImportWizard, TheFieldNameEditorListsTheFieldsWithTheirNumbers) {
    const auto label = [this](int member) { return window().Fieldlabel(member)->text(); };
    window().control<platform::Button>(u"PushButton2")->push();
    fieldnames* editor = platform::existingInstance<fieldnames>();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->isVisible());
    platform::ListBox& names = *editor->control<platform::ListBox>(u"ListBox1");
    const auto row = [](platform::ListBox& box, int at) {
        return QStringList{box.cell(at, 0), box.cell(at, 1), box.cell(at, 2), box.cell(at, 3)};
    };
    ASSERT_EQ(names.rowCount(), 25);
    EXPECT_EQ(row(names, 0), (QStringList{label(0), label(0), QString(), u"0"_s}));
    EXPECT_EQ(row(names, 9), (QStringList{u"Status"_s, u"Status"_s, QString(), u"9"_s}));
    EXPECT_EQ(row(names, 10), (QStringList{QString(), label(119), QString(), u"19"_s}));
    EXPECT_EQ(row(names, 24), (QStringList{u"Booking Time"_s, QString(), QString(), u"42"_s}));
    EXPECT_FALSE(names.cellCheck(0, 0));

    struct Case {
        const char* name;
        QStringView list;
        QString table;
        int rows;
        int at;
        QStringList cells;
    };
    const Case cases[] = {
        {"users", u"ListBox1", u"users"_s, 18, 17, {label(21), QString(), QString(), u"21"_s}},
        {"users, a field renamed", u"ListBox1", u"users"_s, 18, 0, {QString(), label(9), QString(), u"9"_s}},
        {"locations", u"ListBox1", u"locations"_s, 18, 0, {QString(), label(75), QString(), u"75"_s}},
        {"ListBox6, users", u"ListBox6", u"users"_s, 18, 17, {label(21), QString(), QString(), u"21"_s}},
        {"ListBox6, status", u"ListBox6", u"items"_s, 25, 9, {u"Status"_s, u"Status"_s, QString(), u"9"_s}},
        {"ListBox6, holder", u"ListBox6", u"items"_s, 25, 21, {u"Loaned To"_s, QString(), QString(), u"43"_s}},
        {"ListBox6, locations", u"ListBox6", u"locations"_s, 18, 17, {QString(), label(92), QString(), u"92"_s}},
        {"no such table", u"ListBox1", u"loans"_s, 0, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::ListBox& box = c.list == u"ListBox6" ? list(u"ListBox6") : names;
        MainServices::current().imports->fillfieldnamelist(window(), box, c.table);
        ASSERT_EQ(box.rowCount(), c.rows);
        if (c.rows > 0) {
            EXPECT_EQ(row(box, c.at), c.cells);
        }
    }
    editor->close();
}

TEST_F(ImportWizard, HandheldSynchronisationFromTheNavigationMenu) {
    init::prefsdictionary.setValue(u"sptdata"_s, path(u"hotsync"_s));
    testing::execute(init::itemsbase, u"insert into items (itemfield0, itemfield1) values ('H1', 'Hammer')"_s);
    MainServices::current().imports->syncronisemobile(window(), 1);
    EXPECT_EQ(readFile(u"hotsync/AmbrelMTP.txt"_s), ",H1,Hammer,,,,,,,,,\r");
    EXPECT_EQ(busy_.log, QStringList{u"briefly Mobile Syncronisation In Progress...\rNow syncronising item 1"_s});
    EXPECT_TRUE(responder_.messages().isEmpty());

    // No return file yet.
    MainServices::current().imports->syncronisemobile(window(), 0);
    EXPECT_EQ(responder_.messages(), QStringList{u"Mobile Syncronisation cancelled no file chosen"_s});
    responder_.clear();
    writeFile(u"hotsync/AmbrelPTM.txt"_s, ",H1,Hammer 2,,,,,,,,Out\r,H2\r");
    MainServices::current().imports->syncronisemobile(window(), 0);
    EXPECT_EQ(
        responder_.messages(),
        (QStringList{
            u"2 records were read from 2 lines.\n1 record was written (0 new, 1 changed).\n1 record was not imported:\n"
            u"Record 2 (line 2): 2 fields, 8 needed"_s}));
    EXPECT_EQ(testing::tableRows(init::itemsbase, u"items"_s).filter(u"itemfield7=OUT"_s).size(), 1);
    EXPECT_EQ(window().TabPanel1().value(), init::mainscreen);
}

}  // namespace
}  // namespace ambrel::ui
