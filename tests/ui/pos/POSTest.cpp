// The point-of-sale window driven from the booking screen's sales mode, keys and clicks as the
// operator gives them, on an embedded database: scanning, editing and removing lines, finishing a
// sale and a goods-in with their records and documents, and a refused line that keeps the sale.
#include "ui/main/BookingScreenFixture.h"

#include "core/Init.h"
#include "labels/Parselabels.h"
#include "platform/widgets/CheckBox.h"
#include "platform/widgets/EditField.h"
#include "platform/widgets/Grab.h"
#include "platform/widgets/ListBox.h"
#include "platform/widgets/PagePanel.h"
#include "platform/widgets/StaticText.h"
#include "support/NeededControls.h"
#include "support/PdfText.h"
#include "ui/main/BookingScreenCalls.h"
#include "ui/pos/POS.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPrinter>
#include <QProcess>
#include <QStyle>
#include <QTest>
#include <QTreeWidget>

#include <algorithm>

namespace ambrel::ui {
namespace {

using namespace Qt::StringLiterals;

class POSTest : public BookingScreenFixture {
protected:
    void SetUp() override {
        BookingScreenFixture::SetUp();
        if (HasFatalFailure()) return;
        installPointOfSale();
        setting(u"bookingmode"_s, 8);
        setting(u"dispnumpre"_s, u"S-"_s);
        setting(u"dispnumbody"_s, u"41"_s);
        setting(u"vatrate"_s, u"17.5"_s);
        setting(u"loanperiod"_s, u"7"_s);
        addUser(u"C1"_s, {{2, u"Ann"_s}, {3, u"Lee"_s}, {8, u"Mill House"_s}, {11, u"Leeds"_s}});
        addItem(u"A1"_s, {{1, u"Spanner"_s}, {7, u"IN"_s}, {29, u"10"_s}, {31, u"20.00-10%"_s}});
        addItem(u"A2"_s, {{1, u"Washer"_s}, {7, u"IN"_s}, {29, u"10"_s}, {31, u"0.99"_s}});
        addItem(u"A3"_s, {{1, u"Bolt"_s}, {7, u"IN"_s}, {29, u"10"_s}, {31, u"1.00"_s}, {32, u"0.50-5"_s}});
    }

    // Opens the window from the booking page with the title given, and runs the operator's steps
    // while it is up.
    void sell(const QString& pageTitle, const std::function<void(POS&)>& steps) {
        bool ran = false;
        responder_.onModal([&](QObject* opened) {
            auto* till = dynamic_cast<POS*>(opened);
            ASSERT_NE(till, nullptr);
            till->show();
            QApplication::setActiveWindow(till);
            ASSERT_TRUE(QTest::qWaitForWindowActive(till));
            steps(*till);
            ran = true;
            if (!till->isClosed()) till->close();
        });
        openBookingPage(pageTitle);
        EXPECT_TRUE(ran);
    }

    QString pos(POS& till, const char16_t* name, int index = platform::kNoIndex) {
        const platform::Control* found =
            index == platform::kNoIndex ? till.control(QStringView(name)) : till.control(QStringView(name), index);
        return found != nullptr ? found->text() : u"<no control>"_s;
    }
    void click(POS& till, const char16_t* name) {
        QTest::mouseClick(till.control(QStringView(name))->widget(), Qt::LeftButton);
    }
    void clickRow(POS& till, int row) {
        QTreeWidget* view = till.control<platform::ListBox>(u"ListBox1")->view();
        const QRect cell = view->visualRect(view->model()->index(row, 1));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
    }
    // As Tab brings the operator there: the whole text selected.
    void focus(POS& till, const char16_t* name) {
        till.control(QStringView(name))->setFocus();
        if (auto* edit = dynamic_cast<platform::EditField*>(till.control(QStringView(name)))) edit->selectAll();
        QApplication::processEvents();
    }
    QStringList rowOf(POS& till, int row) {
        QStringList cells;
        for (int column = 0; column < 7; ++column) {
            cells << till.control<platform::ListBox>(u"ListBox1")->cell(row, column);
        }
        return cells;
    }
    int rowCount(POS& till) { return till.control<platform::ListBox>(u"ListBox1")->rowCount(); }
    QStringList totals(POS& till) {
        return {pos(till, u"statictext1", 4), pos(till, u"statictext1", 28), pos(till, u"statictext1", 20)};
    }
    void picture(POS& till, const QString& name) {
        QDir().mkpath(QStringLiteral(AMBREL_PICTURE_FOLDER));
        EXPECT_TRUE(platform::grabToPng(till, QStringLiteral(AMBREL_PICTURE_FOLDER) + u'/' + name).ok());
    }
    // Each sale as the operator rings it up: the customer, then each line's quantity and item. The
    // till's three boxes add up; the sale finished with the invoice printed to a PDF, the log's rows
    // of its number reproduce the boxes, and the invoice shows the till's lines and boxes. A sale of
    // more lines than a page holds has the sale's figures on every page.
    struct Line {
        QString item;
        int quantity;
    };
    void expectFiguresAgree(POS& till, const QList<Line>& lines, const QString& invoice, int pages = 1) {
        scan(u"C1"_s);
        for (const Line& line : lines) {
            focus(till, u"EditField4");
            scan(QString::number(line.quantity));
            scan(line.item);
        }
        ASSERT_EQ(rowCount(till), lines.size()) << responder_.messages().join(u'\n').toStdString();
        const QStringList shown = totals(till);
        using platform::Money;
        EXPECT_EQ(Money::fromText(shown[0]) + Money::fromText(shown[1]), Money::fromText(shown[2]))
            << shown.join(u" + ").toStdString();
        // The till's lines as the invoice should show them: item, units, price, discount, the
        // line's tax (its total less its net) and its total.
        QStringList tillRows;
        for (int row = 0; row < rowCount(till); ++row) {
            const QStringList cells = rowOf(till, row);
            const Money net = (Money::fromText(cells[3]) - Money::fromText(cells[4])) * cells[2].toLongLong();
            tillRows << QStringList{cells[0],
                                    cells[2],
                                    Money::fromText(cells[3]).toText(),
                                    cells[4],
                                    (Money::fromText(cells[6]) - net).toText(),
                                    cells[6]}
                            .join(u' ');
        }
        const QString number = pos(till, u"statictext1", 13).mid(16);
        responder_.onPrinterDialog([invoice](QPrinter& printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(invoice);
            return true;
        });
        click(till, u"RoundRectangle8");  // Finish Transaction
        ASSERT_EQ(rowCount(till), 0) << responder_.messages().join(u'\n').toStdString();

        Money subtotal;
        Money tax;
        for (const QStringList& row :
             rows(init::logbase, u"select units, price, discount, tax, linetax from log where dispnum = ?"_s,
                  {number})) {
            subtotal += (Money::fromText(row[1]) - Money::fromText(row[2])) * row[0].toLongLong();
            tax += Money::fromText(row[4]);
        }
        EXPECT_EQ((QStringList{subtotal.toText(), tax.toText(), (subtotal + tax).toText()}), shown);

        const QStringList printed = testing::pdfRows(invoice);
        QStringList printedRows;
        for (const QString& row : printed) {
            if (std::any_of(lines.cbegin(), lines.cend(),
                            [&](const Line& line) { return row.startsWith(line.item + u' '); }))
                printedRows << row;
        }
        EXPECT_EQ(printedRows, tillRows);
        for (const QString& box : {u"Subtotal: "_s + shown[0], u"VAT: "_s + shown[1], u"Total: "_s + shown[2]}) {
            EXPECT_EQ(printed.count(box), pages) << box.toStdString() << "\n" << printed.join(u'\n').toStdString();
        }
        EXPECT_EQ(printed.count(u"Item ID Units Price Discount VAT Line Total"_s), pages);
    }
    QStringList logLines() {
        QStringList lines;
        for (const QStringList& row :
             rows(init::logbase,
                  u"select itemid, status, units, userid, dispnum, price, discount, tax from log "
                  u"order by itemid, seconds"_s)) {
            lines << row.join(u' ');
        }
        return lines;
    }
};

// A table of sales: prices 0.10, 3.99 and 19.99, with and without a discount, at rates 0, 5, 17.5
// and 20, each sale of lines of 1, 3, 7, 100 and 1,000 units. On the till, in the rows booked and on
// the printed invoice the figures agree to the cent.
TEST_F(POSTest, EverySalesFiguresAgreeOnTheTillInTheRowsAndOnTheInvoice) {
    setting(u"PrintInvoice"_s, true);
    const QStringList prices{u"0.10"_s, u"3.99"_s, u"19.99"_s, u"0.10-10%"_s, u"3.99-10%"_s, u"19.99-1.50"_s};
    const QStringList rates{u"0"_s, u"5"_s, u"17.5"_s, u"20%"_s};
    const QList<int> quantities{1, 3, 7, 100, 1000};
    int item = 0;
    QList<QList<Line>> sales;
    for (const QString& price : prices) {
        for (const QString& rate : rates) {
            QList<Line> lines;
            for (const int quantity : quantities) {
                const QString id = u"P%1"_s.arg(++item, 3, 10, QLatin1Char('0'));
                addItem(id, {{1, u"Part"_s}, {7, u"IN"_s}, {29, u"5000"_s}, {31, price}, {32, u"1.00-"_s + rate}});
                lines.append({id, quantity});
            }
            sales.append(lines);
        }
    }
    sell(u"Book Out"_s, [&](POS& till) {
        for (int sale = 0; sale < sales.size(); ++sale) {
            SCOPED_TRACE(prices[sale / rates.size()].toStdString() + " at " + rates[sale % rates.size()].toStdString());
            expectFiguresAgree(till, sales[sale], path(u"invoice%1.pdf"_s.arg(sale + 1)));
            if (HasFatalFailure()) return;
        }
    });
    EXPECT_TRUE(responder_.messages().isEmpty()) << responder_.messages().join(u'\n').toStdString();
}

// More lines than a page of the invoice holds: every line on one of its pages, and the whole sale's
// figures at the foot of each.
TEST_F(POSTest, AnInvoiceOfSeveralPagesShowsTheWholeSalesFigures) {
    setting(u"PrintInvoice"_s, true);
    QList<Line> lines;
    for (int n = 1; n <= 45; ++n) {
        const QString id = u"M%1"_s.arg(n, 2, 10, QLatin1Char('0'));
        addItem(id, {{1, u"Part"_s}, {7, u"IN"_s}, {29, u"5000"_s}, {31, u"3.99"_s}, {32, u"1.00-17.5"_s}});
        lines.append({id, n});
    }
    sell(u"Book Out"_s, [&](POS& till) { expectFiguresAgree(till, lines, path(u"invoice.pdf"_s), 2); });
    QProcess::execute(u"pdftoppm"_s, {u"-png"_s, u"-r"_s, u"50"_s, path(u"invoice.pdf"_s),
                                      QStringLiteral(AMBREL_PICTURE_FOLDER) + u"/pos-invoice"_s});
}

// A line whose figures are impossible is refused with the field named, and nothing of it is booked:
// a discount over the price, a price or a rate that is no number, a discount typed as letters.
TEST_F(POSTest, ImpossibleFiguresAreRefusedAndNothingOfThemIsBooked) {
    addItem(u"B1"_s, {{1, u"Bad"_s}, {7, u"IN"_s}, {29, u"10"_s}, {31, u"10-25"_s}});
    addItem(u"B2"_s, {{1, u"Bad"_s}, {7, u"IN"_s}, {29, u"10"_s}, {31, u"-10"_s}});
    addItem(u"B3"_s, {{1, u"Bad"_s}, {7, u"IN"_s}, {29, u"10"_s}, {31, u"10-150%"_s}});
    addItem(u"B4"_s, {{1, u"Bad"_s}, {7, u"IN"_s}, {29, u"10"_s}, {31, u"abc"_s}});
    addItem(u"B5"_s, {{1, u"Bad"_s}, {7, u"IN"_s}, {29, u"10"_s}, {31, u"10"_s}, {32, u"1-abc"_s}});
    sell(u"Book Out"_s, [&](POS& till) {
        scan(u"C1"_s);
        for (const char16_t* code : {u"B1", u"B2", u"B3", u"B4", u"B5"}) scan(QString::fromUtf16(code));
        EXPECT_EQ(responder_.messages(),
                  (QStringList{u"The discount 25.00 of B1 is larger than its price 10.00."_s,
                               u"The discount 10.00 of B2 is larger than its price 0.00."_s,
                               u"The discount 15.00 of B3 is larger than its price 10.00."_s,
                               u"The price \"abc\" of B4 is not an amount of money such as 12.50."_s,
                               u"The VAT rate \"abc\" of B5 is not a percentage such as 17.5."_s}));
        EXPECT_EQ(rowCount(till), 0);
        // The pane shows the item, with no tax or line price for figures that cannot be.
        EXPECT_EQ(pos(till, u"statictext1", 51), u"B5");
        EXPECT_EQ(pos(till, u"statictext1", 46), u"");
        EXPECT_EQ(totals(till), (QStringList{u"0.00"_s, u"0.00"_s, u"0.00"_s}));

        // A good line, then its discount typed over the price, and as letters: the line stays as it was.
        responder_.clear();
        scan(u"A2"_s);
        for (const QString& typed : {u"5"_s, u"x1"_s}) {
            focus(till, u"EditField6");
            scan(typed);
        }
        EXPECT_EQ(responder_.messages(),
                  (QStringList{u"The discount 5.00 of A2 is larger than its price 0.99."_s,
                               u"The discount \"x1\" of A2 is not an amount of money such as 1.25."_s}));
        EXPECT_EQ(rowOf(till, 0),
                  (QStringList{u"A2"_s, u"Washer"_s, u"1"_s, u"0.99"_s, u"0.00"_s, u"0.17"_s, u"1.16"_s}));
        click(till, u"RoundRectangle8");
        EXPECT_EQ(logLines(), QStringList{u"A2 OUT 1 C1 S-42 0.99 0.00 0.17"_s});
    });
}

TEST_F(POSTest, ASaleIsScannedEditedAndFinishedIntoBookingsARecordAndItsReceipt) {
    setting(u"receipt"_s, true);
    QString receiptFile;
    responder_.onPrinterDialog([&](QPrinter& printer) {
        receiptFile = path(u"receipt.pdf"_s);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(receiptFile);
        return true;
    });
    sell(u"Book Out"_s, [&](POS& till) {
        EXPECT_EQ(till.windowTitle(), u"Orvandel Selvane - Sales");
        EXPECT_EQ(focused(), u"EditField1");
        // Opening starts a transaction under the next number.
        EXPECT_EQ(pos(till, u"statictext1", 13), u"Transaction ID: S-42");
        EXPECT_EQ(init::prefsdictionary.text(u"dispnumbody"_s), u"42");
        EXPECT_EQ(pos(till, u"EditField7"), u"23/12/2026");

        scan(u"C1"_s);
        EXPECT_EQ(focused(), u"EditField2");
        EXPECT_TRUE(pos(till, u"statictext1", 33).contains(u"Mill House"));

        focus(till, u"EditField4");
        scan(u"2"_s);  // the quantity of the next item found
        EXPECT_EQ(focused(), u"EditField2");
        scan(u"A1"_s);
        EXPECT_EQ(rowOf(till, 0),
                  (QStringList{u"A1"_s, u"Spanner"_s, u"2"_s, u"20.00"_s, u"2.00"_s, u"3.15"_s, u"42.30"_s}));
        EXPECT_EQ(pos(till, u"EditField4"), u"1");
        EXPECT_EQ(pos(till, u"EditField2"), u"");
        scan(u"A2"_s);
        scan(u"A2"_s);
        EXPECT_EQ(rowCount(till), 2);
        EXPECT_EQ(rowOf(till, 1)[2], u"2");
        scan(u"ZZ"_s);
        EXPECT_EQ(responder_.messages().value(0), u"No such item");
        EXPECT_EQ(pos(till, u"EditField2"), u"ZZ");
        EXPECT_EQ(rowCount(till), 2);
        // A quantity that is no whole number adds nothing.
        focus(till, u"EditField4");
        scan(u"1.5"_s);
        type(u"A3"_s);
        till.control<platform::EditField>(u"EditField2")->selectAll();
        scan(u"A3"_s);
        EXPECT_EQ(responder_.messages().value(1), u"The quantity \"1.5\" is not a whole number from 1 to 2147483647.");
        EXPECT_EQ(rowCount(till), 2);
        focus(till, u"EditField4");
        till.control<platform::EditField>(u"EditField4")->selectAll();
        scan(u"1"_s);
        till.control<platform::EditField>(u"EditField2")->selectAll();
        scan(u"A3"_s);
        EXPECT_EQ(rowOf(till, 2),
                  (QStringList{u"A3"_s, u"Bolt"_s, u"1"_s, u"1.00"_s, u"0.00"_s, u"0.05"_s, u"1.05"_s}));

        // The washers' line taken back into the pane, made three.
        clickRow(till, 1);
        EXPECT_EQ(pos(till, u"statictext1", 51), u"A2");
        EXPECT_EQ(pos(till, u"EditField5"), u"2");
        focus(till, u"EditField5");
        till.control<platform::EditField>(u"EditField5")->selectAll();
        scan(u"3"_s);
        EXPECT_EQ(rowOf(till, 1),
                  (QStringList{u"A2"_s, u"Washer"_s, u"3"_s, u"0.99"_s, u"0.00"_s, u"0.17"_s, u"3.49"_s}));
        EXPECT_EQ(focused(), u"EditField6");
        // The bolts go.
        clickRow(till, 2);
        click(till, u"RoundRectangle10");
        EXPECT_EQ(rowCount(till), 2);
        EXPECT_EQ(pos(till, u"statictext1", 51), u"");
        EXPECT_EQ(totals(till), (QStringList{u"38.97"_s, u"6.82"_s, u"45.79"_s}));
        picture(till, u"pos-sale.png"_s);

        focus(till, u"EditField8");
        type(u"Ann"_s);
        press(Qt::Key_Return);
        EXPECT_EQ(focused(), u"EditField9");
        click(till, u"RoundRectangle8");  // Finish Transaction

        EXPECT_EQ(logLines(),
                  (QStringList{u"A1 OUT 2 C1 S-42 20.00 2.00 3.15"_s, u"A2 OUT 3 C1 S-42 0.99 0.00 0.17"_s}));
        EXPECT_EQ(rows(init::logbase, u"select dispnum, data1 from transdata"_s),
                  (QList<QStringList>{{u"S-42"_s, u"Ann"_s}}));
        EXPECT_EQ(itemColumn(u"A2"_s, 29), u"7");
        // The next transaction, on a clean screen.
        EXPECT_EQ(init::prefsdictionary.text(u"dispnumbody"_s), u"43");
        EXPECT_EQ(pos(till, u"statictext1", 13), u"Transaction ID: S-43");
        EXPECT_EQ(rowCount(till), 0);
        EXPECT_EQ(totals(till), (QStringList{u"0.00"_s, u"0.00"_s, u"0.00"_s}));
        EXPECT_EQ(pos(till, u"EditField1"), u"0");
        EXPECT_EQ(focused(), u"EditField1");
        picture(till, u"pos-after-finish.png"_s);

        click(till, u"RoundRectangle9");  // Main Menu
        EXPECT_TRUE(till.isClosed());
    });
    EXPECT_EQ(window().TabPanel1().value(), MainWindow::HomePage);
    // The home menu under its own title, not the booking command's that opened the till over it.
    EXPECT_EQ(window().Toplabel().text(), u"Main Menu"_s);
    // The receipt is the sale's: its number and its customer.
    QProcess pdftotext;
    pdftotext.start(u"pdftotext"_s, {receiptFile, u"-"_s});
    pdftotext.waitForFinished();
    const QString receipt = QString::fromUtf8(pdftotext.readAllStandardOutput());
    EXPECT_TRUE(receipt.contains(u"Transaction ID: S-42")) << receipt.toStdString();
    EXPECT_TRUE(receipt.contains(u"User ID: C1")) << receipt.toStdString();
    EXPECT_TRUE(receipt.contains(u"A1") && receipt.contains(u"A2")) << receipt.toStdString();
    QProcess::execute(u"pdftoppm"_s, {u"-png"_s, u"-r"_s, u"60"_s, u"-singlefile"_s, receiptFile,
                                      QStringLiteral(AMBREL_PICTURE_FOLDER) + u"/pos-receipt"_s});
}

// A scan that adds units to a line shows that line in the product pane, so that "Update Item" right
// after it keeps the units and the total instead of writing the pane's one unit over them.
TEST_F(POSTest, UpdateItemAfterARepeatedScanKeepsTheMergedLine) {
    addItem(u"A200"_s, {{1, u"Chalk"_s}, {7, u"IN"_s}, {29, u"10"_s}, {31, u"4.69"_s}, {32, u"0.00-0"_s}});
    struct Case {
        const char* name;
        int scans;
        QString quantity;
        QString total;
    };
    for (const Case& row : {Case{"twice", 2, u"2"_s, u"9.38"_s}, Case{"three times", 3, u"3"_s, u"14.07"_s}}) {
        SCOPED_TRACE(row.name);
        sell(u"Book Out"_s, [&](POS& till) {
            scan(u"C1"_s);
            for (int scanned = 0; scanned < row.scans; ++scanned) scan(u"A200"_s);
            ASSERT_EQ(rowCount(till), 1);
            EXPECT_EQ(pos(till, u"EditField5"), row.quantity);
            EXPECT_EQ(pos(till, u"statictext1", 46), row.total);
            click(till, u"RoundRectangle11");  // Update Item
            EXPECT_EQ(rowOf(till, 0)[2], row.quantity);
            EXPECT_EQ(rowOf(till, 0)[6], row.total);
            EXPECT_EQ(totals(till)[2], row.total);
            EXPECT_TRUE(responder_.messages().isEmpty());
        });
    }
}

TEST_F(POSTest, GoodsInBooksEveryLineInAndFourStarsFinish) {
    execute(init::itemsbase, u"update items set itemfield7 = 'OUT', itemfield12 = 'C1' where itemfield0 = 'A1'"_s);
    execute(init::logbase,
            u"insert into curlist (itemid, userid, units, date, time, seconds) values ('A1', 'C1', 1, '', '', '1')"_s);
    sell(u"Book In"_s, [&](POS& till) {
        EXPECT_EQ(till.windowTitle(), u"Orvandel Selvane - Goods In");
        EXPECT_EQ(focused(), u"EditField2");
        focus(till, u"EditField1");
        till.control<platform::EditField>(u"EditField1")->selectAll();
        scan(u"C1"_s);
        scan(u"A1"_s);
        scan(u"****"_s);
        // A return keeps what the till took back.
        EXPECT_EQ(logLines(), QStringList{u"A1 IN 1 C1 S-42 20.00 2.00 3.15"_s});
        EXPECT_EQ(itemColumn(u"A1"_s, 7), u"IN");
        EXPECT_EQ(focused(), u"EditField2");
        EXPECT_EQ(init::prefsdictionary.text(u"dispnumbody"_s), u"43");
    });
}

// The headings over the sale list name its columns: each heading's text starts where its column's
// figures do, whole, and ends before the next column's figures.
TEST_F(POSTest, EachFigureOfTheSaleListStandsUnderItsHeading) {
    sell(u"Book Out"_s, [&](POS& till) {
        scan(u"C1"_s);
        scan(u"A1"_s);
        ASSERT_EQ(rowCount(till), 1);
        picture(till, u"pos-sale-list-headings.png"_s);
        QTreeWidget* view = till.control<platform::ListBox>(u"ListBox1")->view();
        // The style's margin before a cell's text.
        const int margin = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
        const int headings[] = {7, 8, 15, 16, 29, 17, 19};
        for (int column = 0; column < 7; ++column) {
            auto* heading = qobject_cast<QLabel*>(till.control(u"statictext1", headings[column])->widget());
            ASSERT_NE(heading, nullptr);
            SCOPED_TRACE(heading->text().toStdString());
            const QRect cell = view->visualRect(view->model()->index(0, column));
            const int cellText = view->viewport()->mapTo(&till, cell.topLeft()).x() + margin;
            const int cellEnd = view->viewport()->mapTo(&till, cell.topRight()).x();
            const QRect box(heading->mapTo(&till, QPoint(0, 0)), heading->size());
            const int width = heading->fontMetrics().horizontalAdvance(heading->text());
            const int start = (heading->alignment() & Qt::AlignRight) != 0     ? box.right() + 1 - width
                              : (heading->alignment() & Qt::AlignHCenter) != 0 ? box.center().x() - width / 2
                                                                               : box.left();
            // Whole in its box, and clear of the next column's figures.
            EXPECT_LE(width, box.width());
            EXPECT_NEAR(start, cellText, 4);
            EXPECT_LE(start + width, cellEnd + margin);
        }
    });
}

// "In Stock:" is the count of the item in the pane, which every sale takes from: also for an item
// not marked as one of several units, and whatever the stock setting says.
TEST_F(POSTest, TheStockFigureIsTheItemsOwnCount) {
    execute(init::itemsbase, u"update items set itemfield30 = 'M' where itemfield0 = 'A1'"_s);
    execute(init::itemsbase, u"update items set itemfield29 = '' where itemfield0 = 'A3'"_s);
    addItem(u"A4"_s, {{1, u"Nut"_s}, {7, u"IN"_s}, {29, u"1"_s}, {31, u"0.10"_s}});
    for (const bool batchmode : {false, true}) {
        SCOPED_TRACE(batchmode ? "stock setting on" : "stock setting off");
        setting(u"batchmode"_s, batchmode);
        sell(u"Book Out"_s, [&](POS& till) {
            scan(u"C1"_s);
            for (const auto& [item, stock] : std::vector<std::pair<QString, QString>>{{u"A1"_s, u"10 available"_s},
                                                                                      {u"A4"_s, u"1 available"_s},
                                                                                      {u"A2"_s, u"10 available"_s},
                                                                                      {u"A3"_s, u"1 available"_s}}) {
                SCOPED_TRACE(item.toStdString());
                scan(item);
                EXPECT_EQ(pos(till, u"statictext1", 51), item);
                EXPECT_EQ(pos(till, u"statictext1", 48), stock);
            }
            if (!batchmode) picture(till, u"pos-stock-of-an-unmarked-item.png"_s);
        });
    }
}

TEST_F(POSTest, ARefusedLineKeepsTheSaleOnScreenAndCancelKeepsTheNumber) {
    sell(u"Book Out"_s, [&](POS& till) {
        scan(u"C1"_s);
        scan(u"A1"_s);
        scan(u"A2"_s);
        execute(init::itemsbase, u"delete from items where itemfield0 = 'A2'"_s);
        click(till, u"RoundRectangle5");  // Total
        EXPECT_EQ(responder_.messages().value(0),
                  u"The transaction is not finished.\nBooked: A1\nNot booked: A2: No such item A2");
        EXPECT_EQ(rowCount(till), 2);
        EXPECT_EQ(init::prefsdictionary.text(u"dispnumbody"_s), u"42");
        EXPECT_TRUE(rows(init::logbase, u"select dispnum from transdata"_s).isEmpty());
        // The booked line stays as it was booked.
        clickRow(till, 0);
        click(till, u"RoundRectangle10");
        EXPECT_EQ(responder_.messages().value(1), u"The line of A1 is booked already.");
        // The pane tells that the item is gone, and shows the line all the same.
        clickRow(till, 1);
        EXPECT_EQ(responder_.messages().value(2), u"No such item");
        EXPECT_EQ(pos(till, u"statictext1", 51), u"A2");
        click(till, u"RoundRectangle10");
        EXPECT_EQ(rowCount(till), 1);
        click(till, u"RoundRectangle8");
        EXPECT_EQ(logLines(), QStringList{u"A1 OUT 1 C1 S-42 20.00 2.00 3.15"_s});
        EXPECT_EQ(init::prefsdictionary.text(u"dispnumbody"_s), u"43");

        // Cancel empties the screen and keeps the number.
        scan(u"C9"_s);
        EXPECT_EQ(responder_.messages().value(3), u"No such user");
        EXPECT_EQ(focused(), u"EditField1");
        focus(till, u"EditField2");
        scan(u"A3"_s);
        click(till, u"RoundRectangle12");
        EXPECT_EQ(rowCount(till), 0);
        EXPECT_EQ(pos(till, u"EditField1"), u"0");
        EXPECT_EQ(init::prefsdictionary.text(u"dispnumbody"_s), u"43");
    });
}

// The receipt till's settings page: what Save writes is what the till's start-up reads back into the
// page; OK goes back to the sale; the till's clearing empties its receipt.
TEST_F(POSTest, TheReceiptSettingsPageSavesWhatTheTillStartsWith) {
    sell(u"Book Out"_s, [&](POS& till) {
        auto* pages = till.control<platform::PagePanel>(u"TabPanel1");
        pages->setValue(2);
        const auto type = [&](int field, const QString& text) { till.control(u"EditField3", field)->setText(text); };
        auto* prints = till.control<platform::CheckBox>(u"CheckBox1");
        EXPECT_TRUE(pos(till, u"EditField3", 0).isEmpty());
        EXPECT_FALSE(prints->value());
        type(0, u"Mill Shop"_s);
        type(2, u"GB 7"_s);
        type(3, u"3"_s);  // "Blank Lines At End:"
        type(4, u"7"_s);  // "Blank Lines At Start:"
        prints->setValue(true);
        picture(till, u"pos-receipt-settings.png"_s);

        // A file that cannot be written: the operator is told.
        ASSERT_TRUE(QDir().mkpath(path(u"Personalities/SettingsPrefs"_s)));
        click(till, u"PushButton5");
        EXPECT_EQ(responder_.messages().size(), 1);
        responder_.clear();
        ASSERT_TRUE(QDir(path(u"Personalities/SettingsPrefs"_s)).removeRecursively());
        click(till, u"PushButton5");
        const QByteArray saved(
            "\x09Mill Shop\x00\x04GB 7\x01"
            "7\x01"
            "3\x01"
            "1",
            22);
        EXPECT_EQ(readFile(u"Personalities/SettingsPrefs"_s), saved);
        // Clearing the box changes the file only with the next Save; letters count as 0.
        prints->setValue(false);
        EXPECT_EQ(readFile(u"Personalities/SettingsPrefs"_s), saved);
        type(4, u"many"_s);
        click(till, u"PushButton5");
        EXPECT_EQ(readFile(u"Personalities/SettingsPrefs"_s).right(6), QByteArray("\x01"
                                                                                  "0\x01"
                                                                                  "3\x01"
                                                                                  "0"));
        // "Delete User" and "Add User" change nothing.
        click(till, u"PushButton3");
        click(till, u"PushButton4");
        EXPECT_TRUE(responder_.messages().isEmpty());

        click(till, u"PushButton7");
        EXPECT_EQ(pages->value(), 0);
        EXPECT_EQ(focused(), u"EditField2");

        // The till's start-up fills the page from the file and takes the till's own lines.
        for (int field = 0; field < 5; ++field) type(field, QString());
        till.init();
        EXPECT_EQ(pos(till, u"EditField3", 0), u"Mill Shop");
        EXPECT_EQ(pos(till, u"EditField3", 2), u"GB 7");
        EXPECT_EQ(pos(till, u"EditField3", 3), u"3");
        EXPECT_EQ(pos(till, u"EditField3", 4), u"0");
        EXPECT_FALSE(prints->value());
        EXPECT_EQ(pos(till, u"statictext1", 13), u"Transaction: 1");
        EXPECT_EQ(till.control<platform::ListBox>(u"ListBox1")->heading(3), u"Line Total");
        EXPECT_TRUE(pos(till, u"statictext1", 0).contains(u"  Time: "));
        EXPECT_EQ(focused(), u"EditField2");
        EXPECT_TRUE(responder_.messages().isEmpty());

        scan(u"A2"_s);
        EXPECT_EQ(rowCount(till), 1);
        pages->setValue(2);
        till.cleartransaction();
        EXPECT_EQ(rowCount(till), 0);
        EXPECT_EQ(totals(till), (QStringList{u"0.00"_s, u"0.00"_s, u"0.00"_s}));
        EXPECT_EQ(pos(till, u"EditField1"), u"");
        EXPECT_EQ(pos(till, u"statictext1", 12), u"");
        EXPECT_EQ(pages->value(), 0);
        EXPECT_EQ(focused(), u"EditField2");
        EXPECT_EQ(init::prefsdictionary.text(u"dispnumbody"_s), u"42");
    });
}

TEST_F(POSTest, EveryControlItsHandlersNeedIsInTheRowsOfItsWindow) {
    sell(u"Book Out"_s, [&](POS& till) {
        testing::expectNeededControlsExist(till, {{"src/ui/pos/POS.cpp", ""}});
        testing::expectNeededControlsExist(
            MainWindow::instance(), {{"src/ui/pos/POS.cpp", "w."}, {"src/ui/pos/POS.cpp", "MainWindow::instance()."}});
    });
}

}  // namespace
}  // namespace ambrel::ui
