// The shipped invoice of a finished sale on every back end, drawn into a PDF and read back: the
// lines and the sale's figures as the till worked them out, and a row that an earlier version booked
// (its tax of one unit, no tax of its line) read as it was meant.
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

    std::shared_ptr<parselabels::DetachedWindow> window_;
};

TEST_P(SaleInvoiceTest, TheInvoiceShowsWhatTheTillCharged) {
    struct Item {
        QString id;
        QString price;
        QString rate;
        int quantity;
    };
    const QList<Item> items{{u"A1"_s, u"3.99"_s, u"17.5"_s, 100},
                            {u"A2"_s, u"19.99-1.50"_s, u"5"_s, 7},
                            {u"A3"_s, u"0.10-10%"_s, u"20%"_s, 1000},
                            {u"A4"_s, u"12.5"_s, u"0"_s, 3}};
    pos::Sale sale;
    for (const Item& item : items) {
        addItem(item.id, u"IN"_s, u"5000"_s);
        execute(init::itemsbase, u"update items set itemfield31 = ?, itemfield32 = ? where itemfield0 = ?"_s,
                {item.price, u"1.00-"_s + item.rate, item.id});
        const platform::Result<pos::Product> product = pos::lookupProduct(item.id);
        ASSERT_TRUE(product) << product.reason().toStdString();
        ASSERT_TRUE(sale.add({.code = item.id,
                              .price = product->prices.price,
                              .discount = product->prices.discount,
                              .rate = product->prices.rate,
                              .quantity = item.quantity}));
    }
    const pos::SaleTotals totals = sale.totals();
    QStringList lines;
    for (const pos::SaleLine& line : sale.lines()) {
        const QStringList cells = line.cells();
        lines
            << QStringList{cells[0], cells[2], Money::fromText(cells[3]).toText(), cells[4], line.figures.tax.toText(),
                           cells[6]}
                   .join(u' ');
    }
    const pos::FinishOutcome finished = pos::finishSale(sale, {.customer = u"C1"_s, .dueBack = {}, .details = {}},
                                                        {.extendLoan = [](const platform::Question&) { return true; }});
    ASSERT_TRUE(finished.finished()) << finished.status.reason().toStdString();

    // 399.00 + 69.83, 129.43 + 6.47, 90.00 + 18.00, 37.50 + 0.00.
    EXPECT_EQ(totals.subtotal.toText(), u"655.93");
    EXPECT_EQ(totals.tax.toText(), u"94.30");
    EXPECT_EQ(totals.total.toText(), u"750.23");
    const QStringList printed = invoice(finished.number, u"C1"_s);
    EXPECT_EQ(printed.mid(printed.indexOf(u"Item ID Units Price Discount VAT Line Total"_s) + 1, lines.size()), lines)
        << printed.join(u'\n').toStdString();
    for (const QString& box : {u"Subtotal: "_s + totals.subtotal.toText(), u"VAT: "_s + totals.tax.toText(),
                               u"Total: "_s + totals.total.toText()}) {
        EXPECT_TRUE(printed.contains(box)) << box.toStdString() << "\n" << printed.join(u'\n').toStdString();
    }

    // A line that an earlier version booked kept one unit's tax only: its invoice reads units x tax.
    execute(init::logbase,
            u"insert into log (date, time, seconds, itemid, userid, status, dispnum, units, price, discount, tax) "
            u"values ('', '', '3000000000', 'A9', 'C1', 'OUT', 'S-1', 100, '3.99', '0.00', '0.70')"_s);
    const QStringList earlier = invoice(u"S-1"_s, u"C1"_s);
    EXPECT_TRUE(earlier.contains(u"A9 100 3.99 0.00 70.00 469.00"_s)) << earlier.join(u'\n').toStdString();
    EXPECT_TRUE(earlier.contains(u"VAT: 70.00"_s));
    EXPECT_TRUE(earlier.contains(u"Total: 469.00"_s));
}

INSTANTIATE_TEST_SUITE_P(Backends, SaleInvoiceTest, ::testing::Values(Backend::Embedded, Backend::MySql, Backend::Odbc),
                         ambrel::testing::backendParamName);

}  // namespace
}  // namespace ambrel::testing
