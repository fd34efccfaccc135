// The report wizard driven through its steps as the operator goes: the record table and its fields,
// the report's fields, the page and arrangement, the title and selection, and Create, whose layout
// then lists and prints through the reports page. The step buttons are shared with the import
// wizard, which keeps the table it was opened for (its imports: tests/ui/importwizard).

#include "core/Init.h"
#include "labels/Parselabels.h"
#include "platform/widgets/ListBox.h"
#include "platform/widgets/PagePanel.h"
#include "platform/widgets/PopupMenu.h"
#include "platform/widgets/StaticText.h"
#include "ui/main/ImportCommands.h"
#include "ui/main/MainServices.h"
#include "ui/reports/ReportsFixture.h"

#include <QDir>
#include <QFile>
#include <QProcess>

namespace ambrel::ui::test {
namespace {

using namespace Qt::StringLiterals;

// The import's field lists as the wizard shows them (caption, number).
class FieldLists final : public ImportCommands {
public:
    void fillimportlist(MainWindow&, platform::ListBox& list, const QString& table) override {
        list.deleteAllRows();
        const QList<QStringList> items = {
            {u"Item ID"_s, u"0"_s}, {u"Description"_s, u"1"_s}, {u"Make"_s, u"2"_s}, {u"Status"_s, u"7"_s}};
        const QList<QStringList> users = {{u"User ID"_s, u"0"_s}, {u"Surname"_s, u"3"_s}};
        for (const QStringList& row : table == u"items" ? items : users) list.addRow(row);
    }
};

class ReportWizardTest : public ReportsFixture {
protected:
    void SetUp() override {
        ReportsFixture::SetUp();
        if (HasFatalFailure()) return;
        MainServices::current().imports = lists_;
        window().dobuttons(8);
        fromMenu(0, u"Create or Edit QuickReport/Label"_s);
    }

    platform::PagePanel& steps() { return *window().control<platform::PagePanel>(u"PagePanel1"); }
    platform::PopupMenu& popup(QStringView name) { return *window().control<platform::PopupMenu>(name); }
    platform::ListBox& list(QStringView name) { return *window().control<platform::ListBox>(name); }
    void button(int index) { press(u"BevelButton1", index); }
    void field(int index, const QString& text) { window().control(u"reportedit", index)->setText(text); }
    void addField(int row) {
        list(u"ListBox6").setListIndex(row);
        press(u"Box4", 28);
    }
    QStringList rows(QStringView name) {
        QStringList texts;
        for (int row = 0; row < popup(name).rowCount(); ++row) texts << popup(name).row(row);
        return texts;
    }

    std::shared_ptr<FieldLists> lists_ = std::make_shared<FieldLists>();
};

TEST_F(ReportWizardTest, TheStepsMakeAReportThatListsAndPrints) {
    EXPECT_EQ(window().TabPanel1().value(), MainWindow::ReportWizardPage);
    EXPECT_EQ(window().Toplabel().text(), u"QuickReport Editor"_s);
    EXPECT_EQ(steps().value(), 0);
    EXPECT_EQ(rows(u"PopupMenu4"), (QStringList{u"Items"_s, u"Users"_s, u"Locations"_s}));
    EXPECT_EQ(popup(u"PopupMenu4").listIndex(), 0);
    savePicture(window(), u"report-wizard-step-1.png"_s);

    button(10);
    EXPECT_EQ(steps().value(), 1);
    EXPECT_EQ(list(u"ListBox6").rowCount(), 4);
    // The selection and barcode choices list the same fields, none chosen.
    EXPECT_EQ(rows(u"PopupMenu6"), (QStringList{u"Item ID"_s, u"Description"_s, u"Make"_s, u"Status"_s}));
    EXPECT_EQ(rows(u"PopupMenu5"), rows(u"PopupMenu6"));
    EXPECT_EQ(popup(u"PopupMenu5").listIndex(), -1);
    addField(0);
    addField(1);
    addField(1);
    list(u"ListBox7").setListIndex(2);
    press(u"Box4", 27);
    EXPECT_EQ(list(u"ListBox7").rowCount(), 2);
    savePicture(window(), u"report-wizard-step-2.png"_s);

    button(7);
    EXPECT_EQ(steps().value(), 2);
    popup(u"PopupMenu9").setListIndex(1);  // Down
    field(6, u"12"_s);
    savePicture(window(), u"report-wizard-step-3.png"_s);
    button(4);
    EXPECT_EQ(steps().value(), 3);

    // Create judges the form.
    button(2);
    EXPECT_EQ(responder_.messages(), QStringList{u"You have not entered a title for the report"_s});
    field(4, u"Lent Out"_s);
    popup(u"PopupMenu6").setListIndex(3);  // Status
    popup(u"PopupMenu8").setListIndex(2);  // Out
    savePicture(window(), u"report-wizard-step-4.png"_s);
    button(2);
    EXPECT_EQ(steps().value(), 3);
    EXPECT_EQ(layout(u"Lent Out"_s),
              "<Label|T=10|L=10|A=1|D=20|W=210|H=12|select * from items where itemfield7 = 'OUT'|ambrelitems|PW=210|"
              "PL=297||||>\r<Title=Lent Out>\r<Colwidths|50%|50%|100%|>\r<Header>\r"
              "<Headings=Lent Out|Item ID|Description|>\r</Header>\r"
              "<Text|X=0|Y=2|W=210|H=5|Data=itemfield0|Font=Helvetica|Size=10|Style=|Align=Centre|Item=0>\r"
              "<Text|X=0|Y=7|W=210|H=5|Data=itemfield1|Font=Helvetica|Size=10|Style=|Align=Centre|Item=1>\r");

    // Asked before it replaces a report of that name: No keeps it, Yes replaces it whole.
    field(6, u"22"_s);
    responder_.answerNo();
    button(2);
    EXPECT_TRUE(layout(u"Lent Out"_s).contains("|H=12|"));
    responder_.answerYes();
    button(2);
    EXPECT_TRUE(layout(u"Lent Out"_s).contains("|H=22|"));
    EXPECT_EQ(responder_.questions(),
              (QStringList(2, u"This report already exists\rAre you sure you wish to overwrite it"_s)));

    // The new layout lists the records it selects.
    button(0);
    EXPECT_EQ(window().TabPanel1().value(), MainWindow::ReportsPage);
    chooseLayout(u"Reports"_s, u"Lent Out"_s);
    fromMenu(1, u"View As List"_s);
    EXPECT_EQ(window().TabPanel1().value(), MainWindow::RecordListPage);
    ASSERT_EQ(window().ListBox1().rowCount(), 1);
    EXPECT_EQ(window().ListBox1().cell(0, 0), u"A200"_s);
    EXPECT_EQ(window().ListBox1().cell(0, 1), u"Hand saw"_s);
    // Its CSV file is headed by the chosen fields alone.
    window().dobuttons(8);
    chooseLayout(u"Reports"_s, u"Lent Out"_s);
    responder_.choosePath(path(u"lent.csv"_s));
    fromMenu(1, u"Export As CSV File"_s);
    EXPECT_EQ(readFile(u"lent.csv"_s), QByteArray("\"Item ID\",\"Description\",\r\n\"A200\",\"Hand saw\"\r\n"));
}

TEST_F(ReportWizardTest, TitlesAndValuesThatTheLayoutCannotHoldAreRefused) {
    button(10);
    addField(1);
    for (const QString& title : {u"../up"_s, u"a/b"_s, u".hidden"_s, u"a|b"_s, u"a=b"_s}) {
        SCOPED_TRACE(title.toStdString());
        field(4, title);
        button(2);
    }
    field(4, u"Safe"_s);
    popup(u"PopupMenu6").setListIndex(2);
    popup(u"PopupMenu8").setListIndex(0);  // the typed value
    for (const QString& value : {u"a\\"_s, u"x|y"_s, u"%<f2>"_s}) {
        field(5, value);
        button(2);
    }
    EXPECT_EQ(responder_.messages().size(), 8);
    EXPECT_FALSE(QFile::exists(path(u"LabelTemplates/Safe"_s)));
    EXPECT_FALSE(QFile::exists(path(u"up"_s)));
    // A quote is stored doubled, inside the statement's one text.
    field(5, u"O'Neil"_s);
    button(2);
    EXPECT_TRUE(layout(u"Safe"_s).contains("where itemfield2 = 'O''Neil'|"));
}

TEST_F(ReportWizardTest, EachWizardKeepsTheTableItWasOpenedFor) {
    // The user title begins with the item title.
    init::data1title = u"item"_s;
    init::data2title = u"item holder"_s;
    fromMenu(0, u"Create or Edit QuickReport/Label"_s);
    EXPECT_EQ(rows(u"PopupMenu4"), (QStringList{u"Items"_s, u"Item Holders"_s, u"Locations"_s}));
    popup(u"PopupMenu4").setListIndex(1);
    button(10);
    addField(1);
    field(4, u"Holders"_s);
    button(2);
    EXPECT_TRUE(layout(u"Holders"_s).contains("|select * from users|"));
    EXPECT_TRUE(layout(u"Holders"_s).contains("|Data=userfield3|"));

    // The import wizard opened for the holders keeps the users as its table.
    window().dobuttons(0);
    menus_.choose(u"Import Item Holders"_s);
    press(u"Box3", 6);
    ASSERT_EQ(window().TabPanel1().value(), MainWindow::ImportPage);
    EXPECT_TRUE(window().Toplabel().text().startsWith(u"Item Holder"_s));
    EXPECT_EQ(importState(window()).importtable, u"users"_s);
    for (const int next : {14, 15}) button(next);
    EXPECT_EQ(window().control<platform::PagePanel>(u"PagePanel2")->value(), 2);
}

}  // namespace
}  // namespace ambrel::ui::test
