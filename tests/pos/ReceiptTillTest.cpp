// The receipt till from its files: the start-up on an empty folder and on the files of an earlier
// run, the products it sells and takes back, cash entries, the receipt roll, the day's files and
// the counter.
#include "core/Init.h"
#include "platform/SqlDatabase.h"
#include "pos/ReceiptTill.h"
#include "support/AppTest.h"

#include <QDir>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <chrono>
#include <future>
#include <thread>

namespace ambrel::pos {
namespace {

using namespace Qt::StringLiterals;

// Each test gets an empty Personalities folder, and the tills it makes share that folder, its
// database and the fake printer's state. A second till() in the same test therefore stands for a
// later run. The helpers reach the products through connections of their own, so they see what the
// till has really stored.
class ReceiptTillTest : public testing::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        // This rate is a percentage and applies to products stored without one: a net price of 10
        // becomes 11.75, of which 1.75 is tax.
        init::prefsdictionary.setValue(u"vatrate"_s, u"17.5"_s);
        QDir().mkpath(path(u"Personalities"_s));
    }

    // The printer takes lines until `takes` runs out (-1: every line), then its port answers 5.
    ReceiptTill till() {
        // The lambda captures the fixture, so every till made here prints into the same printed_
        // and counts down the same takes_. An answer of 0 means the line was taken.
        return ReceiptTill(path(u"Personalities"_s), ReceiptTill::portPrinter([this](const QByteArray& line) {
                               // Zero is tested before the countdown, so the counter stays at 0
                               // and the printer goes on refusing until a test sets it again.
                               if (takes_ == 0) return 5;
                               if (takes_ > 0) --takes_;
                               printed_ << QString::fromUtf8(line);
                               return 0;
                           }));
    }
    // The products of an earlier run, in the till's own database.
    void addProduct(const QString& code, const QString& net, const QString& rate, const QString& otherCode = {}) {
        // A till must have started on this folder first, because its start creates the products
        // table. Every product begins with e13 at 10 and e15 at 4, which is the base of all later
        // stock figures.
        platform::SqlDatabase db({.driver = u"QSQLITE"_s, .file = path(u"Personalities/BrontelDB"_s)});
        // A failed ASSERT leaves only this helper; the calling test runs on.
        ASSERT_TRUE(db.connect());
        ASSERT_TRUE(
            db.execute(u"insert into products (e1, e2, e13, e15, e17, e26, e27) values (?, ?, '10', '4', ?, ?, ?)"_s,
                       {code, u"Product "_s + code, net, otherCode, rate}))
            << db.errorMessage().toStdString();
    }
    QString stock(const QString& code) {
        platform::SqlDatabase db({.driver = u"QSQLITE"_s, .file = path(u"Personalities/BrontelDB"_s)});
        EXPECT_TRUE(db.connect());
        auto rows = db.select(u"select e13, e15 from products where e1 = ?"_s, {code});
        return rows && !rows->eof() ? rows->value(1).toString() + u' ' + rows->value(2).toString() : u"<none>"_s;
    }

    QStringList printed_;
    int takes_ = -1;
};

TEST_F(ReceiptTillTest, TheFirstStartWritesItsFilesAndALaterOneReadsThem) {
    ReceiptTill first = till();
    ASSERT_TRUE(first.start().ok());
    EXPECT_EQ(first.transaction(), 1);
    // A record is one length byte followed by that many bytes of text. The literal is split
    // because a hex escape would otherwise swallow the digit after it.
    EXPECT_EQ(readFile(u"Personalities/BrontelPrefs"_s), QByteArray("\x01"
                                                                    "1"));
    const QByteArray settings = readFile(u"Personalities/SettingsPrefs"_s);
    // Six records: 6 length bytes plus 9 + 11 + 12 + 1 + 1 + 1 bytes of text make 41.
    EXPECT_EQ(settings.size(), 41);
    EXPECT_EQ(settings, QByteArray("\x09"
                                   "A Company"
                                   "\x0b"
                                   "Smallsville"
                                   "\x0c"
                                   "GB 123456789"
                                   "\x01"
                                   "5"
                                   "\x01"
                                   "5"
                                   "\x01"
                                   "1"));
    // The day's files exist from the start, holding just their heading row until something is
    // sold.
    EXPECT_EQ(readFile(u"Personalities/ReceiptsDB16-12-2026.csv"_s),
              "Transaction Num,Date,Time,Quantity,ItemCode,Amount,Line Total,Vat Total\n");
    EXPECT_EQ(readFile(u"Personalities/ReceiptTotalsDB16-12-2026.csv"_s), "Transaction Num,Date,Time,Amount,User\n");
    addProduct(u"P1"_s, u"10"_s, {});  // the products table is there

    // Texts past a record's 255 bytes are cut before the character that would not fit.
    const QString longName = QString(254, u'x') + u"£Z"_s;
    ASSERT_TRUE(
        first.saveSettings({.businessName = longName, .header2 = {}, .endLines = 7, .startLines = 3, .cashDrawer = 0})
            .ok());
    // The length byte says 4, so "junk" must be ignored, and "0099" is read as the number 99.
    writeFile(u"Personalities/BrontelPrefs"_s, QByteArray("\x04"
                                                          "0099"
                                                          "junk"));
    ReceiptTill later = till();
    ASSERT_TRUE(later.start().ok());
    EXPECT_EQ(later.transaction(), 99);
    EXPECT_EQ(later.settings().businessName, QString(254, u'x'));
    // A text saved as empty stays empty and does not fall back to Smallsville.
    EXPECT_EQ(later.settings().header2, u"");
    EXPECT_EQ(later.settings().vatNumber, u"GB 123456789");
    EXPECT_EQ(later.settings().endLines, 7);
    EXPECT_EQ(later.settings().startLines, 3);
    EXPECT_EQ(later.settings().cashDrawer, 0);
    EXPECT_EQ(stock(u"P1"_s), u"10 4");  // an existing products file is kept

    // Closing moves the counter on; a till that never started writes nothing.
    ASSERT_TRUE(later.close().ok());
    EXPECT_EQ(readFile(u"Personalities/BrontelPrefs"_s), QByteArray("\x03"
                                                                    "100"));
    QFile::remove(path(u"Personalities/BrontelPrefs"_s));
    ASSERT_TRUE(till().close().ok());
    EXPECT_FALSE(QFile::exists(path(u"Personalities/BrontelPrefs"_s)));
}

TEST_F(ReceiptTillTest, ProductsAndCashEntriesArePricedWithTheirTax) {
    ReceiptTill t = till();
    ASSERT_TRUE(t.start().ok());
    addProduct(u"P1"_s, u"10"_s, {});
    addProduct(u"P2"_s, u"10"_s, u"0.2"_s);
    addProduct(u"P3"_s, u"0.99"_s, {}, u"5012345"_s);
    // One lookup and what it must give. A currency sign starts a cash entry, where a trailing v
    // adds tax: £12v is 12 x 1.175 = 14.10 each, while $3.5 keeps its price as typed and has no
    // tax. A quantity of 0 gives nothing for a product but a zero line for a cash entry.
    struct Case {
        const char* code;
        const char* quantity;
        const char* unit;  // nullptr: nothing happens
        const char* total;
        const char* vat;
    } const cases[] = {
        {"P1", "3", "11.75", "35.25", "5.25"},
        {"P2", "1", "12.00", "12.00", "2.00"},
        {"5012345", "10", "1.16", "11.60", "1.73"},  // the second code; the total from the shown price
        {"P1", "0", nullptr, nullptr, nullptr},
        {"P1", "abc", nullptr, nullptr, nullptr},
        {"   ", "1", nullptr, nullptr, nullptr},
        {"£12v", "2", "14.10", "28.20", "4.20"},
        {"$3.5", "1", "3.5", "3.50", "0.00"},
        {"€v", "1", "0.00", "0.00", "0.00"},
        {"£", "1", "", "0.00", "0.00"},
        {"£5", "0", "5", "0.00", "0.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code + std::string(" x ") + c.quantity);
        const auto found = t.finditem(QString::fromUtf8(c.code), QString::fromLatin1(c.quantity));
        // The result has two layers: a failure carries a reason, while a success may still hold no
        // item, which is how blank codes and unusable quantities come back.
        ASSERT_TRUE(found) << found.reason().toStdString();
        ASSERT_EQ(found->has_value(), c.unit != nullptr);
        if (!c.unit) continue;
        EXPECT_EQ((*found)->unitPrice, QString::fromLatin1(c.unit));
        // The total multiplies the rounded unit price. P3 costs 0.99 x 1.175 = 1.16325, shown as
        // 1.16, so ten cost 11.60 and not 11.63.
        EXPECT_EQ((*found)->lineTotal, QString::fromLatin1(c.total));
        // The tax is rounded only once multiplied: 0.99 x 0.175 x 10 = 1.7325 gives 1.73.
        EXPECT_EQ((*found)->vat, QString::fromLatin1(c.vat));
    }
    // The lookup itself takes the stock, before any line is added: 10 - 3 and 4 - 3. The P1 rows
    // that gave nothing took nothing.
    EXPECT_EQ(stock(u"P1"_s), u"7 1");
    // Ten sold from e15 = 4 leaves -6; a low figure does not stop a sale.
    EXPECT_EQ(stock(u"P3"_s), u"0 -6");

    // An unknown code is a failure with a reason, unlike a blank one.
    const auto missing = t.finditem(u"P9"_s, u"1"_s);
    EXPECT_EQ(missing.reason(), u"No Items Found");

    // A return needs a receipt that covers the product's net price.
    ASSERT_TRUE(t.addtransaction({.code = u"$5"_s, .quantity = u"1"_s, .lineTotal = u"5.00"_s}).ok());
    // The receipt stands at 5.00, below the net 10, so the return gives no item, though it is not
    // a failure.
    EXPECT_FALSE(t.finditem(u"P1"_s, u"-1"_s)->has_value());
    ASSERT_TRUE(t.addtransaction({.code = u"$15"_s, .quantity = u"1"_s, .lineTotal = u"15.00"_s}).ok());
    const auto taken = t.finditem(u"P1"_s, u"-1"_s);
    ASSERT_TRUE(taken && taken->has_value());
    EXPECT_EQ((*taken)->lineTotal, u"-11.75");
    EXPECT_EQ((*taken)->vat, u"-1.75");
    // One unit comes back on top of "7 1", so the return turned down earlier left the stock alone.
    EXPECT_EQ(stock(u"P1"_s), u"8 2");
}

// Another copy of the till on the same folder sells the product while this one looks it up: its
// sale is waited for and counted, not written over.
TEST_F(ReceiptTillTest, ASaleAtAnotherTillMeanwhileIsCountedNotWrittenOver) {
    ReceiptTill t = till();
    ASSERT_TRUE(t.start().ok());
    addProduct(u"P1"_s, u"10"_s, {});
    std::promise<bool> holding;
    std::future<bool> held = holding.get_future();
    // A Qt database connection may be used only in the thread that made it, so the other till
    // opens its own there, under its own name.
    std::thread other([file = path(u"Personalities/BrontelDB"_s), &holding] {
        const QString name = u"another-till"_s;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, name);
            db.setDatabaseName(file);
            QSqlQuery query(db);
            // "begin immediate" takes SQLite's write lock at once. The promise is kept only after
            // the update, so the lookup below starts while the change is still uncommitted.
            holding.set_value(db.open() && query.exec(u"begin immediate"_s) &&
                              query.exec(u"update products set e13 = '9', e15 = '3' where e1 = 'P1'"_s));
            std::this_thread::sleep_for(std::chrono::seconds(1));
            query.exec(u"commit"_s);
            // The query must let go of the connection, and the inner scope must destroy the
            // database object, before removeDatabase may drop the name.
            query = QSqlQuery();
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    });
    ASSERT_TRUE(held.get());
    const auto found = t.finditem(u"P1"_s, u"2"_s);
    other.join();
    ASSERT_TRUE(found.ok()) << found.reason().toStdString();
    EXPECT_TRUE(found->has_value());
    // The other till left 9 and 3, and two more are sold here. Counting from the old 10 and 4
    // would give "8 2".
    EXPECT_EQ(stock(u"P1"_s), u"7 1");
}

TEST_F(ReceiptTillTest, ASaleIsPrintedRecordedPaidAndTendered) {
    ReceiptTill t = till();
    ASSERT_TRUE(t.start().ok());
    ASSERT_TRUE(t.saveSettings({.businessName = u"Mill Shop"_s, .endLines = 1, .startLines = 0}).ok());
    addProduct(u"P1"_s, u"10"_s, {});
    const auto found = t.finditem(u"P1"_s, u"2"_s);
    ASSERT_TRUE(found && found->has_value());
    ASSERT_TRUE(t.addtransaction(**found).ok());
    ASSERT_TRUE(t.addtransaction({.code = u"£1"_s,
                                  .quantity = u"123456"_s,
                                  .description = u"A description of 20"_s,
                                  .unitPrice = u"1"_s,
                                  .lineTotal = u"1.00"_s,
                                  .vat = u"0.00"_s})
                    .ok());
    // 23.50 + 1.00: the total adds up the line totals as given and does not multiply quantity by
    // price again.
    EXPECT_EQ(t.runningTotal().toText(), u"24.50");
    EXPECT_EQ(t.lines().first().code, u"£1");  // newest first
    // Lines are printed as they are added. A long description is cut, but a six-digit quantity is
    // printed whole and pushes the rest of its line one place to the right.
    EXPECT_EQ(printed_, (QStringList{u"2    Product P1          11.75     23.50\n"_s,
                                     u"123456A description           1      1.00\n"_s}));
    EXPECT_EQ(readFile(u"Personalities/ReceiptsDB16-12-2026.csv"_s),
              "Transaction Num,Date,Time,Quantity,ItemCode,Amount,Line Total,Vat Total\n"
              "1,16/12/2026,10:00,2,P1,11.75,23.50,3.50\n"
              "1,16/12/2026,10:00,123456,\xc2\xa3"
              "1,1,1.00,0.00\n");

    // Paying moves the counter on and saves it at once, before any money is tendered, so the
    // receipt and the totals row below carry 2 while the sale's lines carry 1.
    ASSERT_TRUE(t.paytransaction().ok());
    EXPECT_EQ(t.transaction(), 2);
    EXPECT_EQ(readFile(u"Personalities/BrontelPrefs"_s), QByteArray("\x01"
                                                                    "2"));
    printed_.clear();
    // One penny short of 24.50: the tender fails, and the sale stays open for another try.
    const auto short_ = t.checkok(u"24.49"_s);
    EXPECT_EQ(short_.reason(), u"Please tender correct amount");
    EXPECT_FALSE(t.paid());
    EXPECT_TRUE(printed_.isEmpty());
    const auto change = t.checkok(u"30"_s);
    ASSERT_TRUE(change);
    EXPECT_EQ(change->toText(), u"5.50");
    EXPECT_TRUE(t.paid());
    // The business texts and column headings come after the change, ready above the next sale's
    // lines. No user is set, so the name after "served by" and the User column stay blank.
    EXPECT_EQ(
        printed_,
        (QStringList{u"                        Total:     24.50\n"_s, u"                     Tendered:     30.00\n"_s,
                     u"                       Change:      5.50\n"_s, u"\n"_s,
                     u"2         16/12/2026               10:00\n"_s, u" You were served by:               \n"_s,
                     u"    \n"_s, u"                Mill Shop                \n"_s,
                     u"               Smallsville               \n"_s, u"              GB 123456789              \n"_s,
                     u"\n"_s, u"Qu   Item                 Cost      Line\n"_s}));
    EXPECT_EQ(readFile(u"Personalities/ReceiptTotalsDB16-12-2026.csv"_s),
              "Transaction Num,Date,Time,Amount,User\n2,16/12/2026,10:00,24.50,\n");

    // Without the print switch nothing reaches the printer; the files are written all the same.
    ASSERT_TRUE(t.saveSettings({.cashDrawer = 0}).ok());
    printed_.clear();
    ASSERT_TRUE(t.addtransaction(**found).ok());
    EXPECT_TRUE(printed_.isEmpty());
}

TEST_F(ReceiptTillTest, APrinterThatRefusesALineIsToldAndTheSaleIsRecordedAllTheSame) {
    ReceiptTill t = till();
    ASSERT_TRUE(t.start().ok());
    addProduct(u"P1"_s, u"10"_s, {});
    const auto found = t.finditem(u"P1"_s, u"1"_s);
    ASSERT_TRUE(found && found->has_value());
    const QString refused = u"The receipt printer did not take the line (its port answered 5)."_s;
    takes_ = 0;
    // The status reports the printer alone. The line is already in the list and in the day's file,
    // so adding it again after this failure would record it twice.
    const platform::Status line = t.addtransaction(**found);
    EXPECT_EQ(line.reason(), refused);
    EXPECT_EQ(t.lines().size(), 1);
    EXPECT_TRUE(readFile(u"Personalities/ReceiptsDB16-12-2026.csv"_s).endsWith(",P1,11.75,11.75,1.75\n"));

    ASSERT_TRUE(t.paytransaction().ok());
    // The printer fails in the middle of the receipt: the rest of it is not sent, the tender stands.
    takes_ = 2;
    printed_.clear();
    const auto tendered = t.checkok(u"20"_s);
    EXPECT_EQ(tendered.reason(), refused);
    // paid() tells the two failures of checkok apart: false after a short tender, true when only
    // the printing failed.
    EXPECT_TRUE(t.paid());
    EXPECT_EQ(printed_.size(), 2);
    // The totals row is written even though the receipt broke off after two lines.
    EXPECT_TRUE(readFile(u"Personalities/ReceiptTotalsDB16-12-2026.csv"_s).endsWith(",11.75,\n"));
}

}  // namespace
}  // namespace ambrel::pos
