// The stock functions and the handheld batches as the operator reaches them in the program: the
// reorder warning at start-up, the reader window's book-out and stock commands, the navigation
// menu's count file and the booking page's component link, on the embedded databases; a count file
// or the reader's kit scans run again are asked about.
#include "app/ShellFixture.h"

#include "core/Init.h"
#include "data/Connections.h"
#include "data/Gateway.h"
#include "data/booking/RunWords.h"
#include "platform/Application.h"
#include "platform/widgets/EditField.h"
#include "platform/widgets/Grab.h"
#include "platform/widgets/ListBox.h"
#include "platform/widgets/PagePanel.h"
#include "prefs/SettingsFile.h"
#include "stock/BatchJournal.h"
#include "ui/handheld/StockRoutines.h"
#include "ui/handheld/mobilewindow.h"
#include "ui/main/BookingPage.h"
#include "ui/main/BookingScreen.h"
#include "ui/main/BookingScreenCalls.h"
#include "ui/main/MainServices.h"
#include "ui/main/MainWindow.h"
#include "ui/pos/POS.h"

#include <QDir>
#include <QFile>

namespace ambrel::app::test {
namespace {

using namespace Qt::StringLiterals;

class StockRoadTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        ui::installBookingScreen();
        QDir().mkpath(path(u"LabelTemplates"_s));
        for (const QFileInfo& layout : QDir(QStringLiteral(AMBREL_DELIVERED_LAYOUTS)).entryInfoList(QDir::Files)) {
            ASSERT_TRUE(QFile::copy(layout.filePath(), path(u"LabelTemplates/"_s + layout.fileName())));
        }
        writeEmbeddedConnectionFile();
        init::prefsdictionary.setValue(u"startedg"_s, false);
        ASSERT_TRUE(init::saveprefs().ok());
        start();
    }
    void TearDown() override {
        ui::setModifiersForTests(std::nullopt);
        if (ui::mobilewindow* w = ui::mobilewindow::existingInstance()) delete w;
        ShellFixture::TearDown();
    }

    static void run(const QString& database, const QString& statement, const QVariantList& values = {}) {
        databaseutils::OpenDatabase db(database);
        ASSERT_TRUE(db);
        const platform::Status done = databaseutils::datasqlexecute(*db, statement, values);
        EXPECT_TRUE(done.ok()) << done.reason().toStdString();
        db.close();
    }
    static QStringList column(const QString& database, const QString& statement, const QVariantList& values = {}) {
        QStringList found;
        databaseutils::OpenDatabase db(database);
        if (!db) return found;
        if (const auto records = databaseutils::datasqlselect(*db, statement, values)) {
            for (; !records.value()->eof(); records.value()->moveNext()) {
                found << records.value()->value(1).toString();
            }
        }
        db.close();
        return found;
    }
    ui::mobilewindow& readerWindow(const QString& scans) {
        ui::bookingpage::pickTarget(mainWindow()).imposcre = 1;
        ui::mobilewindow& w = ui::mobilewindow::instance();
        w.show();
        w.EditField1().setText(scans);
        return w;
    }
};

TEST_F(StockRoadTest, TheReorderWarningListsItemsAtOrBelowTheirLevel) {
    run(init::itemsbase,
        u"insert into items (itemfield0, itemfield1, itemfield15, itemfield29) values "
        "('R1', 'Screws', '10', '5'), ('R2', 'Nails', '5', '10'), ('R3', 'Glue', '', '0')"_s);
    init::prefsdictionary.setValue(u"reorderwarning"_s, true);
    init::prefsdictionary.setValue(u"openingscreen"_s, 0);
    ASSERT_TRUE(init::saveprefs().ok());
    start();
    EXPECT_EQ(mainWindow().TabPanel1().value(), 3);
    const platform::ListBox& list = mainWindow().ListBox1();
    ASSERT_EQ(list.rowCount(), 1);
    EXPECT_EQ(list.cell(0, 0), u"R1"_s);
    QDir().mkpath(QStringLiteral(AMBREL_PICTURE_FOLDER));
    EXPECT_TRUE(platform::grabToPng(mainWindow(), QStringLiteral(AMBREL_PICTURE_FOLDER "/reorder-levels.png")).ok());

    // Once no item is at its level, the opening screen comes up.
    run(init::itemsbase, u"update items set itemfield29 = '50'"_s);
    mainWindow().TabPanel1().setValue(1);
    start();
    EXPECT_EQ(mainWindow().TabPanel1().value(), ui::MainWindow::HomePage);
}

TEST_F(StockRoadTest, TheReaderWindowBooksABatchAndTellsWhatItCouldNotBook) {
    run(init::userbase, u"insert into users (userfield0, userfield2) values ('U1', 'Tom')"_s);
    run(init::itemsbase,
        u"insert into items (itemfield0, itemfield7, itemfield29) values ('A1', 'IN', '1'), "
        "('A2', 'IN', '1')"_s);
    // Alt (the Option key) takes the user from the first line.
    ui::setModifiersForTests(Qt::AltModifier);
    ui::mobilewindow& w = readerWindow(u"U1\rA1\rNOPE\rA2\rdel\r****\rU9\rA2"_s);
    w.navmenu_Action(u"Book Items Out to Users"_s);
    EXPECT_EQ(column(init::logbase, u"select userid from log where itemid = 'A1'"_s), QStringList{u"U1"_s});
    EXPECT_EQ(column(init::logbase, u"select userid from curlist where itemid = 'A2'"_s), QStringList{u"0000"_s});
    const QStringList messages = responder_.messages();
    EXPECT_TRUE(messages.contains(u"No Such User - U9 -Imported anyway"_s)) << messages.join(u'|').toStdString();
    EXPECT_TRUE(messages.contains(u"Some items Are Missing From The Database - Now providing a list"_s));
    EXPECT_EQ(messages.last(), u"Items have been processed"_s);
}

// The file system refuses the journal (a folder stands where it goes): the operator reads why and is
// asked before the first booking; No books nothing, Yes books the batch without that protection.
TEST_F(StockRoadTest, AJournalThatCannotBeWrittenIsAskedAboutBeforeTheReaderWindowBooks) {
    run(init::userbase, u"insert into users (userfield0, userfield2) values ('U1', 'Tom')"_s);
    run(init::itemsbase, u"insert into items (itemfield0, itemfield7) values ('J1', 'IN'), ('J2', 'IN')"_s);
    ASSERT_TRUE(QDir().mkpath(stock::BatchJournal::path()));
    ui::setModifiersForTests(Qt::AltModifier);
    const QString question =
        u"Without its journal, the same batch run again after a failure books its lines twice. Go on with the batch?"_s;
    const QString cannot = u"The batch journal \""_s + stock::BatchJournal::path() + u"\" cannot be written."_s;

    responder_.answerNo();
    ui::mobilewindow& w = readerWindow(u"U1\rJ1\rJ2"_s);
    w.navmenu_Action(u"Book Items Out to Users"_s);
    EXPECT_EQ(responder_.questions(), QStringList{question});
    ASSERT_FALSE(responder_.messages().isEmpty());
    EXPECT_TRUE(responder_.messages().first().startsWith(cannot)) << responder_.messages().first().toStdString();
    EXPECT_EQ(column(init::logbase, u"select userid from log where itemid in ('J1', 'J2')"_s), QStringList());
    EXPECT_FALSE(w.isClosed());

    responder_.clear();
    responder_.answerYes();
    w.navmenu_Action(u"Book Items Out to Users"_s);
    EXPECT_EQ(responder_.questions(), QStringList{question});
    EXPECT_EQ(column(init::logbase, u"select userid from log where itemid in ('J1', 'J2')"_s),
              (QStringList{u"U1"_s, u"U1"_s}));
    EXPECT_EQ(responder_.messages().last(), u"Items have been processed"_s);
    QDir(stock::BatchJournal::path()).removeRecursively();
}

TEST_F(StockRoadTest, TheReaderWindowFillsTheSaleOfThePointOfSale) {
    run(init::itemsbase, u"insert into items (itemfield0, itemfield1, itemfield31) values ('P1', 'Pen', '2.50')"_s);
    ui::POS& till = ui::POS::instance();
    till.show();
    ui::mobilewindow& w = readerWindow(u"P1\r\rP1\rNOPE"_s);
    w.Box2_MouseUp(2, 0, 0);
    const platform::ListBox& sale = *till.control<platform::ListBox>(u"ListBox1");
    ASSERT_EQ(sale.rowCount(), 1);
    EXPECT_EQ(sale.cell(0, 0), u"P1"_s);
    EXPECT_EQ(sale.cell(0, 2), u"2"_s);
    EXPECT_EQ(responder_.messages(), QStringList{u"No such item"_s});
    EXPECT_TRUE(w.isClosed());
    delete &till;
}

TEST_F(StockRoadTest, CountsAndComponentsFromTheMenusAndTheBookingPage) {
    run(init::itemsbase,
        u"insert into items (itemfield0, itemfield1, itemfield2, itemfield29) values "
        "('K1', 'Kit', 'Acme', '1'), ('P1', 'Part', 'Acme', '4')"_s);
    // The navigation menu's "Add Item Counts": the operator picks the count file.
    QFile file(path(u"counts.txt"_s));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("P1,3\rP9\r");
    file.close();
    responder_.choosePath(path(u"counts.txt"_s));
    ui::MainServices::current().handhelds->updatecounts(mainWindow());
    EXPECT_EQ(column(init::itemsbase, u"select itemfield29 from items where itemfield0 = 'P1'"_s), QStringList{u"7"_s});
    EXPECT_EQ(column(init::itemsbase, u"select itemfield7 from items where itemfield0 = 'P9'"_s),
              QStringList{u"NEW"_s});
    // The same file again: counted to its end before, it is counted again only when the operator
    // says Yes.
    responder_.clear();
    responder_.choosePath(path(u"counts.txt"_s)).answerNo();
    ui::MainServices::current().handhelds->updatecounts(mainWindow());
    EXPECT_EQ(responder_.questions(),
              QStringList{u"counts.txt was counted on 16/12/2026 at 10:00 by the desk "_s +
                          ambrel::testing::deskWords(folder_.path()) +
                          u", to its end: its counts were added to the stock then. Add them again?"_s});
    EXPECT_EQ(column(init::itemsbase, u"select itemfield29 from items where itemfield0 = 'P1'"_s), QStringList{u"7"_s});

    // The booking page's "Set Item Component" links the part to the master.
    mainWindow().userid().setText(u"K1"_s);
    mainWindow().itemid().setText(u"P1"_s);
    ui::bookingScreenCalls().dbattachcomponent(0);
    EXPECT_EQ(column(init::logbase, u"select itename from complist where masteritemid = 'K1'"_s),
              QStringList{u"Part,Acme"_s});

    // The reader window's "Find Missing Stock (Inventory)": the kit was scanned without its part.
    // The list of findings shows no count of the register shown before it.
    ui::MainServices::current().booking->getuserlist(mainWindow(), u"select * from users"_s);
    ASSERT_TRUE(mainWindow().control(u"countfiel")->text().startsWith(u"Number of Users"_s));
    ui::mobilewindow& w = readerWindow(u"K1\rK1"_s);
    w.navmenu_Action(u"Find Missing Stock (Inventory)"_s);
    EXPECT_EQ(column(init::itemsbase, u"select itemfield29 from items where itemfield0 = 'P1'"_s), QStringList{u"6"_s});
    EXPECT_EQ(mainWindow().TabPanel1().value(), 3);
    const platform::ListBox& list = mainWindow().ListBox1();
    ASSERT_GE(list.rowCount(), 1);
    EXPECT_EQ(list.cell(0, 1), u"P1"_s);
    EXPECT_EQ(list.cell(0, 4), u"Missing"_s);
    EXPECT_EQ(mainWindow().control(u"countfiel")->text(), QString());

    // The same scans checked again: the part is listed as missing, and taken from stock again only
    // when the operator says Yes.
    for (const bool again : {false, true}) {
        SCOPED_TRACE(again ? "Yes" : "No");
        responder_.clear();
        responder_.answer(again ? platform::Answer::Yes : platform::Answer::No);
        readerWindow(u"K1\rK1"_s).navmenu_Action(u"Find Missing Stock (Inventory)"_s);
        EXPECT_EQ(responder_.questions(),
                  QStringList{u"autoimport.txt was checked on 16/12/2026 at 10:00 by the desk "_s +
                              ambrel::testing::deskWords(folder_.path()) +
                              u", to its end: the parts missing then were taken from the stock. Take the missing "
                              "parts from the stock again?"_s});
        EXPECT_EQ(column(init::itemsbase, u"select itemfield29 from items where itemfield0 = 'P1'"_s),
                  QStringList{again ? u"5"_s : u"6"_s});
        ASSERT_GE(list.rowCount(), 1);
        EXPECT_EQ(list.cell(0, 4), u"Missing"_s);
    }
}

}  // namespace
}  // namespace ambrel::app::test
