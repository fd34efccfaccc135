// Book-ins, returns and shipped layouts as the operator meets them on the real program: an item
// booked in by its ID alone, the holder question and the log that names the holder; Book Multiples
// ticked in the settings window and an item that another user holds booked in under the quantity
// row; the Book In page of "Seperate Book In/Out", whose banner tells how to book in; a reader
// window's book-in batch of more units than the customer holds; goods in at the till from the
// customer who has them, with a line of 5,000.00 at 20 %, the document that says it is a return and
// the rows in the customer's name, and a sale whose loan names the customer on the item's page; and
// an application folder that an earlier version set up,
// whose unchanged Invoice a start brings up to date while the operator's own Shipping Receipt is
// kept beside the new one, told once; and a folder that an earlier version made before it held
// layouts, which a start gives them, told once, so that Ctrl+O lists the overdue loan, and, that
// list taken away, says which line of the record to take out to have it back. Each step leaves a
// screenshot in build/pictures/booking-*.png.
#include "Controls.h"
#include "RoadTest.h"

#include "core/Datastore.h"
#include "core/Init.h"
#include "data/Connections.h"
#include "data/TestDatabases.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <optional>

namespace {

using namespace Qt::StringLiterals;
using namespace ambrel::e2e::controls;

// The till's window coordinates, from its control table (it has no menu bar).
constexpr QPoint kTillCode{140, 61};                      // POS: EditField2, the product code
constexpr QPoint kTillQuantity{296, 61};                  // POS: EditField4
constexpr QPoint kTillCustomer{450, 61};                  // POS: EditField1
constexpr QPoint kTillMainMenu{90, 634};                  // POS: RoundRectangle9 "Main Menu"
constexpr QRect kTillAddress{30, 526, 200, 84};           // POS: statictext1 33, the customer address
constexpr int kRowHeight = 20;                            // main window, record list: ListBox1's rows
constexpr QPoint kItemDetailsTab{496, 123 + kMenuBar};    // item page: Box5 4 "Details"
constexpr QRect kItemList{449, 282 + kMenuBar, 421, 60};  // item page: ListBox2, its first rows

const QString kSource = QStringLiteral(AMBREL_SOURCE_FOLDER);

QByteArray bytesOf(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

class BookingRoadsTest : public ambrel::e2e::RoadTest {
protected:
    BookingRoadsTest() : RoadTest(u"booking"_s) {}

    // The embedded databases of the application folder, made before the program's start as an
    // earlier start made them, with these statements' rows (database, statement).
    void prepare(const QList<std::pair<QString, QString>>& statements) {
        ambrel::testing::setUpEmbeddedDatabases(home_.path());
        for (const auto& [database, statement] : statements) ambrel::testing::execute(database, statement);
        ambrel::databaseutils::resetConnections();
    }
    // The window that the last step brought up, pictured and answered with Return.
    void answer(const QString& main, const QString& step) {
        const std::optional<QString> box = waitForMessage(main);
        ASSERT_TRUE(box) << desktop_.windowNames().join(u", ").toStdString();
        desktop_.settle(*box);
        desktop_.screenshot(step);
        desktop_.activate(*box);
        desktop_.keys({u"Return"_s});
        EXPECT_TRUE(desktop_.waitUntilGone(*box));
        desktop_.activate(main);
    }
    // The program started on the folder, and the message it shows before its main window pictured
    // and answered with Return.
    void startTold(const QString& step) {
        desktop_.start(program_, home_.path());
        const std::optional<QString> told = desktop_.waitForWindow(u"Ambrel"_s, 60000, program_.processId());
        ASSERT_TRUE(told) << desktop_.windowNames().join(u", ").toStdString();
        ambrel::e2e::Desktop::settle();
        desktop_.screenshot(step);
        desktop_.activate(*told);
        desktop_.keys({u"Return"_s});
        EXPECT_TRUE(desktop_.waitUntilGone(*told));
    }
    // The till from the row `downs` down the navigation bar's booking menu (pictured as `menuStep`
    // when one is named), with the customer C1 typed and looked up; its id.
    std::optional<QString> openTill(const QString& main, int downs, const QString& title,
                                    const QString& menuStep = {}) {
        desktop_.click(main, kBookingMenu);
        if (!menuStep.isEmpty()) desktop_.screenshot(menuStep);
        desktop_.keys(QStringList(downs, u"Down"_s) << u"Return"_s);
        const std::optional<QString> till = desktop_.waitForWindow(title, 30000);
        if (!till) return std::nullopt;
        ambrel::e2e::Desktop::settle();
        desktop_.click(*till, kTillCustomer);
        desktop_.keys({u"ctrl+a"_s});
        desktop_.type(u"C1"_s);
        desktop_.keys({u"Return"_s});
        return till;
    }
    // Book Multiples Of The Same Item ticked in the settings window, pictured there when `picture`
    // names the step, and kept with OK.
    bool tickBookMultiples(const QString& main, const QString& picture = {}) {
        const std::optional<QString> settings = openSettings(main);
        if (!settings) return false;
        desktop_.click(*settings, kDefaultSettings);
        desktop_.click(*settings, kBookMultiples);
        if (!picture.isEmpty()) desktop_.screenshot(picture);
        desktop_.click(*settings, kSettingsOK);
        return desktop_.waitUntilGone(*settings);
    }
    // Waits until the query returns these rows.
    bool waitForRows(const QString& database, const QString& statement, const QStringList& rows) {
        if (ambrel::e2e::waitUntil([&] { return sql(database, statement) == rows; }, 30000)) return true;
        desktop_.screenshot(u"rows-not-there"_s);
        ADD_FAILURE() << sql(database, statement).join(u", ").toStdString();
        return false;
    }
};

TEST_F(BookingRoadsTest, ABookInByTheItemsIdAloneAndOneWithBookMultiplesEndTheHoldersLoanInTheLog) {
    prepare({{u"ambrelusers"_s,
              u"insert into users (userfield0, userfield1, userfield2, userfield3) values "
              u"('U100', 'Mr', 'Bob', 'Khan'), ('U200', 'Ms', 'Ann', 'Lee')"_s},
             {u"ambrelitems"_s,
              u"insert into items (itemfield0, itemfield1, itemfield7, itemfield29) values "
              u"('A100', 'Cordless Drill', 'IN', '1')"_s}});
    const QString main = startInstalled();
    ASSERT_FALSE(main.isEmpty());

    // Out to U100, then back by the item's ID alone: the question names the holder, and the log
    // the holder whose loan ends.
    desktop_.keys({u"ctrl+b"_s});
    desktop_.type(u"U100"_s);
    desktop_.keys({u"Return"_s});
    desktop_.type(u"A100"_s);
    desktop_.keys({u"Return"_s, u"Return"_s});
    ASSERT_TRUE(waitForRows(u"ambrellog"_s, u"select itemid, userid from curlist"_s, {u"A100|U100"_s}));
    desktop_.click(main, kBookingItemId);
    desktop_.type(u"A100"_s);
    desktop_.keys({u"Return"_s});
    answer(main, u"id-alone-asks-about-the-holder"_s);
    EXPECT_TRUE(waitForRows(u"ambrellog"_s, u"select itemid from curlist"_s, {}));
    EXPECT_EQ(sql(u"ambrellog"_s, u"select status, userid, username from log order by rowid"_s),
              (QStringList{u"OUT|U100|Mr Bob Khan"_s, u"IN|U100|Mr Bob Khan"_s}));
    desktop_.screenshot(u"id-alone-booked-in"_s);

    // The item's history names who had it and who brought it back.
    desktop_.keys({u"ctrl+i"_s});
    desktop_.xdotool({u"mousemove"_s, u"--window"_s, main, QString::number(kFirstRow.x()),
                      QString::number(kFirstRow.y()), u"click"_s, u"--repeat"_s, u"2"_s, u"1"_s});
    ambrel::e2e::Desktop::settle();
    desktop_.screenshot(u"item-history"_s);

    ASSERT_TRUE(tickBookMultiples(main, u"book-multiples-ticked"_s));

    // Out to U100 again under the quantity row (a quantity below 0 books out), then in under U200,
    // who holds none of it: asked as on the plain page, and Yes ends U100's loan.
    desktop_.activate(main);
    desktop_.keys({u"ctrl+b"_s});
    desktop_.type(u"U100"_s);
    desktop_.keys({u"Return"_s});
    desktop_.type(u"A100"_s);
    desktop_.keys({u"Return"_s, u"ctrl+a"_s});
    desktop_.type(u"-1"_s);
    desktop_.screenshot(u"quantity-row"_s);
    desktop_.keys({u"Return"_s, u"Return"_s});
    ASSERT_TRUE(waitForRows(u"ambrellog"_s, u"select itemid, userid, units from curlist"_s, {u"A100|U100|1"_s}));
    desktop_.type(u"U200"_s);
    desktop_.keys({u"Return"_s});
    desktop_.type(u"A100"_s);
    desktop_.keys({u"Return"_s, u"ctrl+a"_s});
    desktop_.type(u"1"_s);
    desktop_.keys({u"Return"_s, u"Return"_s});
    answer(main, u"multiples-asks-about-the-holder"_s);
    EXPECT_TRUE(waitForRows(u"ambrellog"_s, u"select itemid from curlist"_s, {}));
    EXPECT_EQ(sql(u"ambrellog"_s, u"select status, userid, units from log order by rowid"_s).mid(2),
              (QStringList{u"OUT|U100|1"_s, u"IN|U200|1"_s}));
    EXPECT_EQ(sql(u"ambrelitems"_s, u"select itemfield7, itemfield12, itemfield29 from items"_s),
              QStringList{u"IN||1"_s});
    desktop_.screenshot(u"multiples-booked-in"_s);

    // "Seperate Book In/Out" chosen: Ctrl+B opens the Book In page, whose banner tells how to book
    // in, and not how to move an item's location.
    const std::optional<QString> again = openSettings(main);
    ASSERT_TRUE(again);
    desktop_.click(*again, kDefaultSettings);
    desktop_.click(*again, kBookingMode);
    desktop_.keys({u"Down"_s, u"Down"_s, u"Down"_s, u"Down"_s, u"Return"_s});
    desktop_.screenshot(u"seperate-book-in-out"_s);
    desktop_.click(*again, kSettingsOK);
    ASSERT_TRUE(desktop_.waitUntilGone(*again));
    desktop_.activate(main);
    desktop_.keys({u"ctrl+b"_s});
    ambrel::e2e::Desktop::settle();
    desktop_.screenshot(u"book-in-page"_s);
    const QString banner = desktop_.read(main, kBanner).simplified();
    for (const QString& line : {u"To Book Items In"_s, u"Type Or Scan The Numbers"_s, u"From The Item And User"_s,
                                u"Press = After The ID Number"_s}) {
        EXPECT_TRUE(banner.contains(line)) << line.toStdString() << " in: " << banner.toStdString();
    }
    EXPECT_FALSE(banner.contains(u"Location"_s)) << banner.toStdString();
    quit();
}

// The reader window's batch of four lines of a stock item that one customer holds three of, booked
// in from users with Book Multiples ticked, the lines naming no user as a reader sends them: three
// units come back from the customer's loan, in the customer's name, and the fourth is refused
// naming what the loan held.
TEST_F(BookingRoadsTest, AReaderBatchOfFourLinesBooksBackTheThreeACustomerHoldsAndRefusesTheFourth) {
    prepare({{u"ambrelusers"_s,
              u"insert into users (userfield0, userfield1, userfield2, userfield3) values "
              u"('C1', 'Mr', 'Bob', 'Khan')"_s},
             {u"ambrelitems"_s,
              u"insert into items (itemfield0, itemfield1, itemfield7, itemfield12, itemfield29) values "
              u"('E4', 'Box of Screws', 'OUT', 'C1', '7')"_s},
             {u"ambrellog"_s,
              u"insert into curlist (itemid, userid, username, units) values ('E4', 'C1', 'Mr Bob Khan', 3)"_s}});
    const QString main = startInstalled();
    ASSERT_FALSE(main.isEmpty());
    ASSERT_TRUE(tickBookMultiples(main));

    // Import, then Import from Mobile Reader: Import Items, Import Users, Import Locations, (a
    // line), Import from Mobile, Export to Mobile, Import from Mobile Reader.
    desktop_.activate(main);
    desktop_.click(main, kImport);
    desktop_.keys({u"Down"_s, u"Down"_s, u"Down"_s, u"Down"_s, u"Down"_s, u"Down"_s, u"Return"_s});
    const std::optional<QString> reader = waitForAnother(main);
    ASSERT_TRUE(reader);
    desktop_.click(*reader, kReaderScans);
    for (int line = 0; line < 4; ++line) {
        if (line > 0) desktop_.keys({u"Return"_s});
        desktop_.type(u"E4"_s);
    }
    desktop_.screenshot(u"reader-four-lines"_s);
    desktop_.click(*reader, kProcessBarcodes);
    desktop_.keys({u"Down"_s, u"Down"_s, u"Return"_s});  // Book Items In from Users
    answer(main, u"reader-batch-refuses-the-fourth"_s);
    answer(main, u"reader-batch-processed"_s);
    EXPECT_EQ(sql(u"ambrellog"_s, u"select status, userid, username, units from log order by rowid"_s),
              (QStringList{u"IN|C1|Mr Bob Khan|1"_s, u"IN|C1|Mr Bob Khan|1"_s, u"IN|C1|Mr Bob Khan|1"_s}));
    EXPECT_EQ(sql(u"ambrellog"_s, u"select count(*) from curlist"_s), QStringList{u"0"_s});
    EXPECT_EQ(sql(u"ambrelitems"_s, u"select itemfield7, itemfield12, itemfield29 from items"_s),
              QStringList{u"IN||10"_s});
    quit();
}

// Goods in at the till from the customer who bought them: the till's boxes, the log's rows and the
// printed document agree, and the document says it is a return. The washers' status says they are
// in, as after another customer's return: the customer's own loan of them brings them back. The
// sale list with its lines is pictured, each figure under its heading, and the address box of a
// customer without an address shows the name alone. A sale after it books a loan in the customer's
// name, which the item's current users show.
TEST_F(BookingRoadsTest, AReturnAtTheTillIsBookedWithItsPricesAndPrintedAsAReturn) {
    prepare({{u"ambrelusers"_s,
              u"insert into users (userfield0, userfield1, userfield2, userfield3) values "
              u"('C1', 'Mr', 'Bob', 'Khan')"_s},
             {u"ambrelitems"_s,
              u"insert into items (itemfield0, itemfield1, itemfield7, itemfield12, itemfield29, itemfield31, "
              u"itemfield32) values ('R1', 'Washer', 'IN', '', '8', '0.99', ''), ('R2', 'Spanner', 'OUT', 'C1', "
              u"'9', '15.00', '1.00-20'), ('R3', 'Generator', 'OUT', 'C1', '9', '5000.00', '1.00-20')"_s},
             {u"ambrellog"_s,
              u"insert into curlist (itemid, userid, units) values ('R1', 'C1', 2), ('R2', 'C1', 1), "
              u"('R3', 'C1', 1)"_s}});
    ASSERT_FALSE(startInstalled().isEmpty());
    // The despatch sales mode, printing the invoice of every transaction.
    quit();
    QStringList records = settingsRecords();
    ASSERT_EQ(records.size(), 162);
    records[126] = u"8"_s;     // record 127, bookingmode
    records[157] = u"true"_s;  // record 158, PrintInvoice
    writeSettingsRecords(records);
    const QString main = startAgain();
    ASSERT_FALSE(main.isEmpty());

    // Book In from the navigation bar's booking menu opens the till for goods in.
    const std::optional<QString> till = openTill(main, 2, u"Orvandel Selvane - Goods In"_s, u"booking-menu"_s);
    ASSERT_TRUE(till) << desktop_.windowNames().join(u", ").toStdString();
    desktop_.click(*till, kTillQuantity);
    desktop_.keys({u"ctrl+a"_s});
    desktop_.type(u"2"_s);
    desktop_.keys({u"Return"_s});
    for (const QString& code : {u"R1"_s, u"R2"_s, u"R3"_s}) {
        desktop_.click(*till, kTillCode);
        desktop_.type(code);
        desktop_.keys({u"Return"_s});
    }
    desktop_.screenshot(u"till-goods-in"_s);
    // The customer without an address: the name, and nothing under it.
    const QString address = desktop_.read(*till, kTillAddress).simplified();
    EXPECT_EQ(address, u"Mr Bob Khan"_s);

    // Finished: the return's document prints, to a PDF file.
    desktop_.click(*till, kTillCode);
    desktop_.type(u"****"_s);
    desktop_.keys({u"Return"_s});
    const QString pdf = QDir(home_.path()).filePath(u"return.pdf"_s);
    // Each cell of the document on a line of its own: one blank between them.
    const QByteArray printed = printToFile(pdf, u"return-print-dialog"_s);
    const QString text = pdfText(printed).simplified();
    // Its first page as a picture, to look at.
    QProcess page;
    page.start(u"pdftoppm"_s, {u"-png"_s, u"-r"_s, u"60"_s, u"-singlefile"_s, pdf,
                               QStringLiteral(AMBREL_PICTURE_FOLDER) + u"/booking-return-document"_s});
    EXPECT_TRUE(page.waitForFinished(30000));
    for (const QString& shown :
         {u"Return"_s, u"R1 2 0.99 0.00 0.35 2.33"_s, u"R2 1 15.00 0.00 3.00 18.00"_s,
          u"R3 1 5000.00 0.00 1000.00 6000.00"_s, u"Subtotal: 5016.98"_s, u"VAT: 1003.35"_s, u"Total: 6020.33"_s}) {
        EXPECT_TRUE(text.contains(shown)) << shown.toStdString() << "\n" << text.toStdString();
    }
    EXPECT_FALSE(text.contains(u"Invoice"_s)) << text.toStdString();
    EXPECT_EQ(
        sql(u"ambrellog"_s,
            u"select itemid, status, userid, username, units, price, discount, tax, linetax from log "
            u"order by itemid"_s),
        (QStringList{u"R1|IN|C1|Mr Bob Khan|2|0.99|0.00|0.17|0.35"_s, u"R2|IN|C1|Mr Bob Khan|1|15.00|0.00|3.00|3.00"_s,
                     u"R3|IN|C1|Mr Bob Khan|1|5000.00|0.00|1000.00|1000.00"_s}));
    EXPECT_EQ(sql(u"ambrellog"_s, u"select count(*) from curlist"_s), QStringList{u"0"_s});
    EXPECT_EQ(sql(u"ambrelitems"_s, u"select itemfield29 from items order by itemfield0"_s),
              (QStringList{u"10"_s, u"10"_s, u"10"_s}));
    desktop_.activate(*till);
    desktop_.screenshot(u"till-after-the-return"_s);
    desktop_.click(*till, kTillMainMenu);
    EXPECT_TRUE(desktop_.waitUntilGone(*till));

    // A sale of R2 to the same customer: its loan names the customer, and so does the item's list
    // of current users.
    desktop_.activate(main);
    const std::optional<QString> sales = openTill(main, 1, u"Orvandel Selvane - Sales"_s);  // Book Out
    ASSERT_TRUE(sales) << desktop_.windowNames().join(u", ").toStdString();
    desktop_.click(*sales, kTillCode);
    desktop_.type(u"R2"_s);
    desktop_.keys({u"Return"_s});
    desktop_.click(*sales, kTillCode);
    desktop_.type(u"****"_s);
    desktop_.keys({u"Return"_s});
    // The invoice's print dialog, cancelled: the sale is booked before it.
    const std::optional<QString> print = desktop_.waitForWindow(u"Print"_s, 30000, program_.processId());
    ASSERT_TRUE(print) << desktop_.windowNames(program_.processId()).join(u", ").toStdString();
    desktop_.activate(*print);
    desktop_.keys({u"Escape"_s});
    EXPECT_TRUE(desktop_.waitUntilGone(*print));
    ASSERT_TRUE(
        waitForRows(u"ambrellog"_s, u"select itemid, userid, username from curlist"_s, {u"R2|C1|Mr Bob Khan"_s}));
    desktop_.activate(*sales);
    desktop_.click(*sales, kTillMainMenu);
    EXPECT_TRUE(desktop_.waitUntilGone(*sales));
    desktop_.activate(main);
    desktop_.keys({u"ctrl+i"_s});
    // R1, R2, R3: the second row.
    desktop_.xdotool({u"mousemove"_s, u"--window"_s, main, QString::number(kFirstRow.x()),
                      QString::number(kFirstRow.y() + kRowHeight), u"click"_s, u"--repeat"_s, u"2"_s, u"1"_s});
    ambrel::e2e::Desktop::settle();
    desktop_.click(main, kItemDetailsTab);
    ambrel::e2e::Desktop::settle();
    desktop_.screenshot(u"item-current-users"_s);
    const QString users = desktop_.read(main, kItemList, ambrel::e2e::Desktop::Layout::Block).simplified();
    EXPECT_TRUE(users.contains(u"Mr Bob Khan"_s)) << users.toStdString();
    quit();
}

// A folder that the previous version set up: its Invoice as that version shipped it, and the
// Shipping Receipt the operator changed. The start brings the Invoice up to this version's, keeps
// the Shipping Receipt and puts the new one beside it, and says so once; the next start says
// nothing.
TEST_F(BookingRoadsTest, AnEarlierVersionsUnchangedInvoiceIsBroughtUpToDateAndAChangedLayoutKept) {
    install();
    const QDir layouts(QDir(home_.path()).filePath(u"LabelTemplates"_s));
    const QByteArray earlierInvoice =
        bytesOf(kSource + u"/tests/data/upgrade/earlier/16da293/LabelTemplates/Invoice"_s);
    const QByteArray invoice = bytesOf(kSource + u"/data/LabelTemplates/Invoice"_s);
    const QByteArray receipt = bytesOf(kSource + u"/data/LabelTemplates/Shipping Receipt"_s);
    ASSERT_NE(earlierInvoice, invoice);
    // The earlier version's receipt with a line of the operator's own.
    const QByteArray ownReceipt =
        bytesOf(kSource + u"/tests/data/upgrade/earlier/16da293/LabelTemplates/Shipping Receipt"_s) +
        "<Text|X=2|Y=2|W=80|H=5|Data=\"Our own\"|Font=Arial|Size=8|Style=|Align=|>\r";
    for (const auto& [name, bytes] :
         {std::pair{u"Invoice"_s, earlierInvoice}, std::pair{u"Shipping Receipt"_s, ownReceipt}}) {
        QFile file(layouts.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

    // Told before the main window shows.
    ASSERT_NO_FATAL_FAILURE(startTold(u"layouts-told"_s));
    EXPECT_EQ(bytesOf(layouts.filePath(u"Invoice"_s)), invoice);
    EXPECT_EQ(bytesOf(layouts.filePath(u"Shipping Receipt"_s)), ownReceipt);
    EXPECT_EQ(bytesOf(layouts.filePath(u"Shipping Receipt (as shipped)"_s)), receipt);
    EXPECT_FALSE(QFile::exists(layouts.filePath(u"Invoice (as shipped)"_s)));
    const std::optional<QString> main = desktop_.waitForWindow(kMain, 60000, program_.processId());
    ASSERT_TRUE(main);
    closeOffers(*main);
    desktop_.screenshot(u"layouts-first-start"_s);
    quit();

    // The next start tells nothing: the main window and what a new folder offers, nothing else.
    desktop_.start(program_, home_.path());
    const std::optional<QString> again = desktop_.waitForWindow(kMain, 60000, program_.processId());
    ASSERT_TRUE(again) << desktop_.windowNames().join(u", ").toStdString();
    ambrel::e2e::Desktop::settle();
    desktop_.screenshot(u"layouts-second-start"_s);
    for (const auto& [id, name] : others(*again)) EXPECT_EQ(name, u"Getting Started") << name.toStdString();
    closeOffers(*again);
    EXPECT_EQ(bytesOf(layouts.filePath(u"Shipping Receipt"_s)), ownReceipt);
    quit();
}

// A folder that an earlier version made before it held layouts: its databases and a connection
// file, no LabelTemplates. The start puts every shipped layout there and says so once, before the
// main window; Ctrl+O then lists the overdue loan from the earlier databases with the shipped
// overdue list, and nothing says a layout could not be read. Taken away, the overdue list is told
// with the way back: the record's line that names it whole, which no other path ends.
TEST_F(BookingRoadsTest, AFolderOfAnEarlierVersionWithoutLayoutsGetsThemAndCtrlOListsTheOverdueItems) {
    const QDir home(home_.path());
    for (const QString& database : {u"ambrelitems"_s, u"ambrelusers"_s, u"ambrelloc"_s, u"ambrellog"_s}) {
        const QString target = home.filePath(database + u".amb"_s);
        ASSERT_TRUE(
            QFile::copy(kSource + u"/tests/data/upgrade/earlier/404c304/embedded/"_s + database + u".amb"_s, target));
        ASSERT_TRUE(QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner));
    }
    // Its loan of I1 fell due a week ago (a moment's seconds count from 1904).
    const QDate due = QDate::currentDate().addDays(-7);
    ambrel::datastore::server = ambrel::platform::DatabaseBackend::Embedded;
    ambrel::datastore::datalocation = home_.path() + u'/';
    ambrel::testing::execute(
        u"ambrelitems"_s, u"update items set itemfield9 = ?, itemfield17 = ? where itemfield0 = 'I1'"_s,
        {due.toString(u"dd/MM/yyyy"_s),
         QString::number(QDateTime(QDate(1904, 1, 1), QTime(0, 0)).secsTo(QDateTime(due, QTime(0, 0))))});
    ambrel::databaseutils::resetConnections();
    ASSERT_TRUE(home.mkpath(u"Preferences"_s));
    write(u"Preferences/AMdbase.prf"_s, "\n0\n");

    ASSERT_NO_FATAL_FAILURE(startTold(u"earlier-layouts-told"_s));
    const QDir shipped(kSource + u"/data/LabelTemplates"_s);
    for (const QString& layout : {u"Show Overdue Items"_s, u"ItemLabel"_s, u"Shipping Receipt"_s, u"Invoice"_s,
                                  u"Popular Reports/Show Overdue Items"_s}) {
        EXPECT_EQ(read(u"LabelTemplates/"_s + layout), bytesOf(shipped.filePath(layout))) << layout.toStdString();
    }
    const std::optional<QString> main = desktop_.waitForWindow(kMain, 60000, program_.processId());
    ASSERT_TRUE(main);
    closeOffers(*main);

    desktop_.keys({u"ctrl+o"_s});
    ambrel::e2e::Desktop::settle();
    const QString listed = desktop_.read(*main, QRect(37, 155 + kMenuBar, 886, 40));
    desktop_.screenshot(u"earlier-overdue"_s);
    EXPECT_TRUE(listed.contains(u"Cordless drill"_s)) << listed.toStdString();
    EXPECT_TRUE(others(*main).isEmpty()) << desktop_.windowNames(program_.processId()).join(u", ").toStdString();

    // The operator takes the overdue list away: Ctrl+O says how to have it back, naming its line of
    // the record whole, which "Popular Reports/Show Overdue Items" does not end.
    ASSERT_TRUE(QFile::remove(file(u"LabelTemplates/Show Overdue Items"_s)));
    desktop_.keys({u"ctrl+o"_s});
    const std::optional<QString> told = waitForMessage(*main);
    ASSERT_TRUE(told);
    desktop_.settle(*told);
    desktop_.screenshot(u"overdue-list-gone"_s);
    const QString line = QString::fromLatin1(
        QCryptographicHash::hash(bytesOf(shipped.filePath(u"Show Overdue Items"_s)), QCryptographicHash::Sha256)
            .toHex());
    const QStringList record = QString::fromUtf8(read(u"Preferences/AMlayouts.prf"_s)).split(u'\n');
    EXPECT_EQ(record.count(line + u" Show Overdue Items"_s), 1) << record.join(u'\n').toStdString();
    const QString words = desktop_.read(*told).simplified();
    EXPECT_TRUE(words.contains(u"take the line"_s) && words.contains(line.left(16)) &&
                words.contains(u"Show Overdue Items"_s) && words.contains(u"AMlayouts.prf"_s))
        << words.toStdString();
    EXPECT_FALSE(words.contains(u"ends with"_s)) << words.toStdString();
    desktop_.activate(*told);
    desktop_.keys({u"Return"_s});
    EXPECT_TRUE(desktop_.waitUntilGone(*told));
    quit();
}

}  // namespace
