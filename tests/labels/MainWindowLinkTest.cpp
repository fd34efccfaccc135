// The label engine on the program's main window: fields and prompts read from it, the record list
// filled with rows and headings, its prompts shown and the list moved below them.

#include "app/PluginControls.h"

#include <QCoreApplication>
#include "labels/LabelServices.h"
#include "labels/LabelTest.h"
#include "labels/LayoutFiles.h"
#include "labels/PrintDriver.h"
#include "platform/widgets/EditField.h"
#include "platform/widgets/ListBox.h"
#include "platform/widgets/PagePanel.h"
#include "platform/widgets/StaticText.h"
#include "ui/common/CommonControls.h"
#include "ui/main/MainHandlers.h"
#include "ui/main/MainLabelLink.h"
#include "ui/main/MainServices.h"
#include "ui/main/MainWindow.h"

namespace ambrel::testing {
namespace {

class MainWindowLink : public LabelTest {
protected:
    void SetUp() override {
        LabelTest::SetUp();
        // The window's buttons are controls of the plug-in.
        ASSERT_TRUE(app::loadPlugin(QCoreApplication::applicationDirPath()).ok());
        ui::registerCommonControls();
        ui::MainHandlers::clear();
        ui::MainServices::reset();
        parselabels::LabelServices::current().window = std::make_shared<ui::MainLabelLink>();
        parselabels::SetLabelListBox(&ui::RecordList::instance());
        makeDatabases();
        addItem({u"A1"_qs, u"Drill"_qs});
        addItem({u"A2"_qs, u"Saw"_qs});
    }
    void TearDown() override {
        delete ui::MainWindow::existingInstance();
        ui::MainHandlers::clear();
        ui::MainServices::reset();
        LabelTest::TearDown();
    }
};

TEST_F(MainWindowLink, ListJobOnTheRecordListPage) {
    ui::MainWindow& window = ui::MainWindow::instance();
    window.TabPanel1().setValue(ui::MainWindow::RecordListPage);
    window.Itemfield(0)->setText(QStringLiteral("I-9"));
    window.Search().setText(QStringLiteral("blue box"));
    // Choosing a layout empties its prompts first.
    window.control(u"labstart", 5)->setText(QString());
    useLayout(
        {u"<Label|T=0|L=0|A=1|D=20|W=50|H=10|select * from items where itemfield0 like '%<f2>%' order by "
         u"itemfield0|ambrelitems|PW=210|PH=297|Item ID|||>"_qs,
         u"<Title=Items>"_qs, u"<Header>"_qs, u"<Headings=All Items|Code|Screen|>"_qs, u"</Header>"_qs,
         u"<Text|X=0|Y=0|W=20|H=5|Data=itemfield0|Font=|Size=|Style=|Align=|Item=1>"_qs,
         u"<Text|X=0|Y=0|W=20|H=5|Data=%itemfield0^\" \"^%search|Font=|Size=|Style=|Align=|Item=1>"_qs});
    window.ListBox1().deleteAllRows();
    QString query;
    platform::tell(parselabels::printlabel({}, query, parselabels::OutputMode::List));

    platform::ListBox& list = window.ListBox1();
    ASSERT_EQ(list.rowCount(), 2);
    EXPECT_EQ(list.cell(1, 0), QStringLiteral("A2"));
    EXPECT_EQ(list.cell(1, 1), QStringLiteral("I-9 %Blue Box%"));
    EXPECT_EQ(list.heading(0), QStringLiteral("Code"));
    EXPECT_EQ(window.Toplabel().text(), QStringLiteral("All Items"));
    // The layout's prompt is shown on the record list page, and the list moves below it.
    EXPECT_TRUE(window.control(u"startlabel", 10)->visible());
    EXPECT_EQ(window.control(u"startlabel", 10)->text(), QStringLiteral("Item ID"));
    EXPECT_TRUE(window.control(u"labstart", 5)->visible());
    EXPECT_EQ(list.top(), 158);
    EXPECT_EQ(list.height(), 366);
    EXPECT_TRUE(window.control(u"Box4", 26)->enabled() == false);  // every record listed

    // What the operator types into the prompt selects the records of the next run.
    window.control(u"labstart", 5)->setText(QStringLiteral("A1"));
    list.deleteAllRows();
    platform::tell(parselabels::printlabel({}, query, parselabels::OutputMode::List));
    ASSERT_EQ(list.rowCount(), 1);
    EXPECT_EQ(list.cell(0, 0), QStringLiteral("A1"));
}

}  // namespace
}  // namespace ambrel::testing
