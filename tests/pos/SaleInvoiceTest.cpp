// The shipped invoice of a finished sale on every back end, drawn into a PDF and read back: the
// lines and the sale's figures as the till worked them out, and a row that an earlier version booked
// (its tax of one unit, no tax of its line) read as it was meant; a return's rows and document, and
// a line whose tax of one unit is a thousand.
#include "core/Init.h"
#include "data/booking/BookingTest.h"
#include "labels/DetachedWindow.h"
#include "labels/LabelServices.h"
#include "labels/Layout.h"
#include "labels/PrintJob.h"
#include "labels/Renderer.h"
#include "pos/ProductLookup.h"
#include "pos/SaleFinish.h"
#include "support/PdfText.h"

#include <QMarginsF>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace ambrel::testing {
namespace {

using namespace Qt::StringLiterals;
using platform::Money;

class SaleInvoiceTest : public BookingTest {
protected:
    void SetUp() override {
        BookingTest::SetUp();
        if (HasFatalFailure()) return;
        parselabels::LabelServices::reset();
        window_ = std::make_shared<parselabels::DetachedWindow>();
        parselabels::LabelServices::current().window = window_;
        setting(u"bookingmode"_s, 8);
        setting(u"dispnumpre"_s, u"S-"_s);
        setting(u"dispnumbody"_s, u"7"_s);
        setting(u"vatrate"_s, u"17.5"_s);
        addUser(u"C1"_s);
    }
    void TearDown() override {
        parselabels::LabelServices::reset();
        BookingTest::TearDown();
    }

    // The shipped invoice of the number and the customer, as the despatch documents fill its
    // prompts, on A4 pages; the rows of its text.
    QStringList invoice(const QString& number, const QString& customer) {
        window_->fields[2] = number;
        window_->fields[3] = customer;
        const platform::Result<parselabels::Layout> layout =
            parselabels::Layout::load(QStringLiteral(AMBREL_DELIVERED_LAYOUTS) + u"/Invoice"_s);
        EXPECT_TRUE(layout) << layout.reason().toStdString();
        const QString file = path(u"invoice.pdf"_s);
        {
            QPdfWriter writer(file);
            writer.setPageSize(QPageSize(QPageSize::A4));
            writer.setPageMargins(QMarginsF(0, 0, 0, 0));
            writer.setResolution(1200);
            QPainter painter(&writer);
            painter.scale(1200 / 72.0, 1200 / 72.0);
            parselabels::PrintJob job({.mode = parselabels::OutputMode::Print,
                                       .firstPage = 1,
                                       .lastPage = 0,
                                       .newPage = [&writer] { writer.newPage(); },
                                       .printHeight = int(297 / 25.4 * 72)});
            const platform::Status drawn = parselabels::render(layout.valueOr(parselabels::Layout()), job, painter);
            EXPECT_TRUE(drawn.ok()) << drawn.reason().toStdString();
        }
        return pdfRows(file);
    }

    // A sale of these items at the till (code, price column, rate, quantity), finished for the
    // customer; the till's lines as "item units price discount tax total" and its totals.
    struct Item {
        QString id;
        QString price;
        QString rate;
        int quantity;
    };
    struct Till {
        pos::FinishOutcome finished;
        QStringList lines;
        pos::SaleTotals totals;
    };
    Till sell(const QList<Item>& items, const QString& customer, bool goodsIn = false) {
        // Each transaction under a number of its own, as the till's reset advances it.
        setting(u"dispnumbody"_s, QString::number(++body_));
        pos::Sale sale;
        for (const Item& item : items) {
            if (itemColumn(item.id, u"itemfield0"_s) != item.id) addItem(item.id, u"IN"_s, u"5000"_s);
            execute(init::itemsbase, u"update items set itemfield31 = ?, itemfield32 = ? where itemfield0 = ?"_s,
                    {item.price, u"1.00-"_s + item.rate, item.id});
            const platform::Result<pos::Product> product = pos::lookupProduct(item.id);
            if (!product) {
                ADD_FAILURE() << product.reason().toStdString();
                return {};
            }
            EXPECT_TRUE(sale.add({.code = item.id,
                                  .price = product->prices.price,
                                  .discount = product->prices.discount,
                                  .rate = product->prices.rate,
                                  .quantity = item.quantity}));
        }
        Till till{.totals = sale.totals()};
        for (const pos::SaleLine& line : sale.lines()) {
            const QStringList cells = line.cells();
            till.lines << QStringList{cells[0],
                                      cells[2],
                                      Money::fromText(cells[3]).toText(),
                                      cells[4],
                                      line.figures.tax.toText(),
                                      cells[6]}
                              .join(u' ');
        }
        till.finished = pos::finishSale(sale, {.goodsIn = goodsIn, .customer = customer, .dueBack = {}, .details = {}},
                                        {.extendLoan = [](const platform::Question&) { return true; },
                                         .takeFromHolder = [](const platform::Question&) { return true; }});
        EXPECT_TRUE(till.finished.finished()) << till.finished.status.reason().toStdString();
        return till;
    }
    // The document shows the till's lines under its headings and its totals.
    static void expectTheTills(const QStringList& printed, const Till& till) {
        EXPECT_EQ(printed.mid(printed.indexOf(u"Item ID Units Price Discount VAT Line Total"_s) + 1, till.lines.size()),
                  till.lines)
            << printed.join(u'\n').toStdString();
        for (const QString& box : {u"Subtotal: "_s + till.totals.subtotal.toText(),
                                   u"VAT: "_s + till.totals.tax.toText(), u"Total: "_s + till.totals.total.toText()}) {
            EXPECT_TRUE(printed.contains(box)) << box.toStdString() << "\n" << printed.join(u'\n').toStdString();
        }
    }

    std::shared_ptr<parselabels::DetachedWindow> window_;
    int body_ = 6;
};

TEST_P(SaleInvoiceTest, TheInvoiceShowsWhatTheTillCharged) {
    const Till till = sell({{u"A1"_s, u"3.99"_s, u"17.5"_s, 100},
                            {u"A2"_s, u"19.99-1.50"_s, u"5"_s, 7},
                            {u"A3"_s, u"0.10-10%"_s, u"20%"_s, 1000},
                            {u"A4"_s, u"12.5"_s, u"0"_s, 3}},
                           u"C1"_s);
    // 399.00 + 69.83, 129.43 + 6.47, 90.00 + 18.00, 37.50 + 0.00.
    EXPECT_EQ(till.totals.subtotal.toText(), u"655.93");
    EXPECT_EQ(till.totals.tax.toText(), u"94.30");
    EXPECT_EQ(till.totals.total.toText(), u"750.23");
    const QStringList printed = invoice(till.finished.number, u"C1"_s);
    EXPECT_EQ(printed.value(0), u"Invoice");
    expectTheTills(printed, till);

    // A line that an earlier version booked kept one unit's tax only: its invoice reads units x tax.
    execute(init::logbase,
            u"insert into log (date, time, seconds, itemid, userid, status, dispnum, units, price, discount, tax) "
            u"values ('', '', '3000000000', 'A9', 'C1', 'OUT', 'S-1', 100, '3.99', '0.00', '0.70')"_s);
    const QStringList earlier = invoice(u"S-1"_s, u"C1"_s);
    EXPECT_TRUE(earlier.contains(u"A9 100 3.99 0.00 70.00 469.00"_s)) << earlier.join(u'\n').toStdString();
    EXPECT_TRUE(earlier.contains(u"VAT: 70.00"_s));
    EXPECT_TRUE(earlier.contains(u"Total: 469.00"_s));
}

// Goods in from the customer who bought them: the log's rows carry what the till shows, and the
// document, which says it is a return, shows the till's lines and totals. Goods in with no customer
// take an item back from its holder, whose name the rows carry; the document of the return shows
// them all the same.
TEST_P(SaleInvoiceTest, AReturnsRowsAndDocumentAgreeWithTheTill) {
    const QList<Item> items{{u"R1"_s, u"0.99"_s, u"17.5"_s, 2}, {u"R2"_s, u"15.00"_s, u"20"_s, 1}};
    sell(items, u"C1"_s);
    const Till back = sell(items, u"C1"_s, true);
    EXPECT_EQ(back.totals.subtotal.toText(), u"16.98");
    EXPECT_EQ(back.totals.tax.toText(), u"3.35");
    EXPECT_EQ(back.totals.total.toText(), u"20.33");
    EXPECT_EQ(rows(init::logbase,
                   u"select itemid, status, userid, units, price, discount, tax, linetax from log where dispnum = ? "
                   u"order by itemid"_s,
                   {back.finished.number}),
              (QList<QStringList>{{u"R1"_s, u"IN"_s, u"C1"_s, u"2"_s, u"0.99"_s, u"0.00"_s, u"0.17"_s, u"0.35"_s},
                                  {u"R2"_s, u"IN"_s, u"C1"_s, u"1"_s, u"15.00"_s, u"0.00"_s, u"3.00"_s, u"3.00"_s}}));
    EXPECT_TRUE(loansOf(u"R1"_s).isEmpty());
    EXPECT_EQ(itemColumn(u"R1"_s, u"itemfield29"_s), u"5000");
    const QStringList printed = invoice(back.finished.number, u"C1"_s);
    EXPECT_EQ(printed.value(0), u"Return");
    expectTheTills(printed, back);

    sell({{u"R2"_s, u"15.00"_s, u"20"_s, 1}}, u"C1"_s);
    const Till fromNoOne = sell({{u"R2"_s, u"15.00"_s, u"20"_s, 1}}, u"0"_s, true);
    EXPECT_EQ(rows(init::logbase, u"select userid, status from log where dispnum = ?"_s, {fromNoOne.finished.number}),
              (QList<QStringList>{{u"C1"_s, u"IN"_s}}));
    EXPECT_TRUE(loansOf(u"R2"_s).isEmpty());
    const QStringList noOnes = invoice(fromNoOne.finished.number, u"0"_s);
    EXPECT_EQ(noOnes.value(0), u"Return");
    expectTheTills(noOnes, fromNoOne);
}

// A unit's tax of a thousand is no longer than the log's columns hold, on every back end: the line
// is booked out and back in, and its document shows it.
TEST_P(SaleInvoiceTest, AFiveThousandLineAtTwentyPerCentIsBookedAndInvoiced) {
    const QList<Item> items{{u"B1"_s, u"5000.00"_s, u"20"_s, 1}};
    const Till sold = sell(items, u"C1"_s);
    ASSERT_TRUE(sold.finished.finished());
    EXPECT_EQ(sold.lines, QStringList{u"B1 1 5000.00 0.00 1000.00 6000.00"_s});
    expectTheTills(invoice(sold.finished.number, u"C1"_s), sold);
    const Till back = sell(items, u"C1"_s, true);
    EXPECT_EQ(rows(init::logbase, u"select status, price, tax, linetax from log order by status desc"_s),
              (QList<QStringList>{{u"OUT"_s, u"5000.00"_s, u"1000.00"_s, u"1000.00"_s},
                                  {u"IN"_s, u"5000.00"_s, u"1000.00"_s, u"1000.00"_s}}));
    expectTheTills(invoice(back.finished.number, u"C1"_s), back);
}

INSTANTIATE_TEST_SUITE_P(Backends, SaleInvoiceTest, ::testing::Values(Backend::Embedded, Backend::MySql, Backend::Odbc),
                         ambrel::testing::backendParamName);

}  // namespace
}  // namespace ambrel::testing
