// The page printer road: the print dialog and its page range, the kept page set-up, positions
// from the paper's corner, and printing without the dialog.

#include "core/Init.h"
#include "labels/LabelServices.h"
#include "labels/LabelTest.h"
#include "labels/printer/PagePrinter.h"

#include "platform/Shell.h"
#include "support/TestServices.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QPageLayout>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>

namespace ambrel::testing {
namespace {

// Counts the text elements drawn.
class DrawnTexts final : public parselabels::LayoutDesigner {
public:
    void hiliteselection(QPainter&, int, int, int, int, int, int) override { ++count; }
    int count = 0;
};

class PagePrinter : public LabelTest {
protected:
    void SetUp() override {
        LabelTest::SetUp();
        parselabels::LabelServices::current().designer = drawn_;
        writeFile(QStringLiteral("records.csv"), "R1\nR2\nR3\nR4\n");
        useLayout({QStringLiteral("<Label|T=0|L=0|A=1|D=1|W=100|H=50||") + path(u"records.csv"_qs) +
                       QStringLiteral("|PW=210|PH=297||||>"),
                   u"<Title=Records>"_qs, u"</Header>"_qs,
                   u"<Text|X=20|Y=20|W=40|H=5|Data=~0|Font=Arial|Size=10|Style=|Align=|Item=1>"_qs,
                   u"<Line|X=10|Y=10|W=30|H=0|WW=2||||>"_qs});
    }
    void TearDown() override {
        parselabels::setAltKeyForTests({});
        parselabels::printsettings.clear();  // kept for the run, which ends here
        LabelTest::TearDown();
    }

    // The operator prints to a PDF file, pages 2 to 3.
    std::function<bool(QPrinter&)> printToPdf(const QString& file, QPageLayout::Orientation* seen = nullptr) {
        return [file, seen](QPrinter& printer) {
            if (seen != nullptr) *seen = printer.pageLayout().orientation();
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(file);
            printer.setPrintRange(QPrinter::PageRange);
            printer.setFromTo(2, 3);
            return true;
        };
    }

    std::shared_ptr<DrawnTexts> drawn_ = std::make_shared<DrawnTexts>();
};

// A word of a printed PDF and its box in millimetres from the paper's corner, as poppler reads it.
struct PrintedWord {
    QString text;
    QRectF box;
    int page = 0;
};

QList<PrintedWord> printedWords(const QString& pdf) {
    QProcess tool;
    tool.start(u"pdftotext"_qs, {u"-bbox"_qs, pdf, u"-"_qs});
    EXPECT_TRUE(tool.waitForFinished(60000));
    const QString xhtml = QString::fromUtf8(tool.readAllStandardOutput());
    static const QRegularExpression marks(
        uR"re(<page |<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"_qs);
    QList<PrintedWord> words;
    int page = 0;
    for (const QRegularExpressionMatch& mark : marks.globalMatch(xhtml)) {
        if (mark.captured(0).startsWith(u"<page")) {
            ++page;
            continue;
        }
        const auto mm = [&mark](int n) { return mark.captured(n).toDouble() * 25.4 / 72; };
        words.append({mark.captured(5), QRectF(QPointF(mm(1), mm(2)), QPointF(mm(3), mm(4))), page});
    }
    return words;
}

// The rows of the margins layout: 45 records, each a left and a right word across the page's width,
// the last ending 280 mm down an A4 page, under a header.
class Margins : public PagePrinter {
protected:
    void SetUp() override {
        PagePrinter::SetUp();
        QByteArray rows;
        for (int row = 1; row <= 45; ++row) rows += QStringLiteral("L%1,R%1\n").arg(row, 2, 10, QChar(u'0')).toUtf8();
        writeFile(QStringLiteral("rows.csv"), rows);
        useLayout({QStringLiteral("<Label|T=10|L=10|A=1|D=45|W=190|H=6||") + path(u"rows.csv"_qs) +
                       QStringLiteral("|PW=210|PH=297||||>"),
                   u"<Title=Rows>"_qs,
                   u"<Text|X=10|Y=3|W=60|H=6|Data=\"Header\"|Font=Arial|Size=10|Style=|Align=|Item=1>"_qs,
                   u"</Header>"_qs, u"<Text|X=0|Y=0|W=40|H=5|Data=~0|Font=Arial|Size=10|Style=|Align=|Item=1>"_qs,
                   u"<Text|X=150|Y=0|W=40|H=5|Data=~1|Font=Arial|Size=10|Style=|Align=Right|Item=2>"_qs});
    }

    // The page set-up confirmed with these margins (millimetres).
    void setMargins(const QMarginsF& mm) {
        responder_.onPrinterDialog([mm](QPrinter& printer) {
            EXPECT_TRUE(printer.setPageMargins(mm, QPageLayout::Millimeter));
            return true;
        });
        parselabels::doprintersetup();
    }

    // Every record printed once, every word of the print inside the margins of an A4 page.
    static void expectRowsInside(const QString& pdf, const QMarginsF& mm) {
        const QRectF inside = QRectF(0, 0, 210, 297).marginsRemoved(mm).adjusted(-0.5, -0.5, 0.5, 0.5);
        const QList<PrintedWord> words = printedWords(pdf);
        ASSERT_FALSE(words.isEmpty()) << "no text in " << pdf.toStdString();
        QStringList records;
        for (const PrintedWord& word : words) {
            EXPECT_TRUE(inside.contains(word.box))
                << word.text.toStdString() << " on page " << word.page << " at " << word.box.left() << ","
                << word.box.top() << " to " << word.box.right() << "," << word.box.bottom() << " mm";
            if (word.text != u"Header") records << word.text;
        }
        records.sort();
        QStringList expected;
        for (int row = 1; row <= 45; ++row) {
            expected << QStringLiteral("L%1").arg(row, 2, 10, QChar(u'0'));
            expected << QStringLiteral("R%1").arg(row, 2, 10, QChar(u'0'));
        }
        expected.sort();
        EXPECT_EQ(records, expected);
    }
};

// Each margin the page set-up takes holds the print: read back from the PDF with the words' places.
TEST_F(Margins, EveryMarginOfThePageSetUpHoldsThePrint) {
    struct Case {
        const char* name;
        QMarginsF mm;  // left, top, right, bottom
        int pages;
    };
    const Case cases[] = {
        {"none", {}, 1},
        {"left", {25, 0, 0, 0}, 1},
        {"top", {0, 30, 0, 0}, 2},
        {"right", {0, 0, 45, 0}, 1},
        {"bottom", {0, 0, 0, 40}, 2},
        {"all four", {25, 30, 45, 40}, 1},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        setMargins(row.mm);
        const QString pdf = path(QStringLiteral("margins-%1.pdf").arg(QString::fromLatin1(row.name)));
        responder_.onPrinterDialog([&pdf](QPrinter& printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            return true;
        });
        parselabels::printerprintlabel();
        expectRowsInside(pdf, row.mm);
        EXPECT_EQ(pdfPageCount(pdf), row.pages);
        savePicture(pdfPage(pdf, 1, 40), QStringLiteral("page-margins-%1.png").arg(QString::fromLatin1(row.name)));
    }
    // The set-up opens again with the margins as they were typed.
    QMarginsF shown;
    responder_.onPrinterDialog([&shown](QPrinter& printer) {
        shown = printer.pageLayout().margins(QPageLayout::Millimeter);
        return false;
    });
    parselabels::doprintersetup();
    EXPECT_EQ(shown, QMarginsF(25, 30, 45, 40));
}

// Margins that leave less than one row of the grid between them refuse the print before the
// printer starts: no page, and no row printed into the bottom margin. One row that fits prints.
TEST_F(Margins, MarginsThatLeaveNoRoomForARowRefuseThePrint) {
    struct Case {
        const char* name;
        QMarginsF mm;  // left, top, right, bottom
        bool labels;   // the label layout (cells 50 mm high) rather than the report's 6 mm rows
        bool printed;
    };
    const Case cases[] = {
        {"7 mm between the margins, rows 10 mm down", {7, 140, 0, 150}, false, false},
        {"margins past each other", {0, 150, 0, 150}, false, false},
        {"one row just fits", {0, 140, 0, 140}, false, true},
        {"a label taller than the room", {0, 120, 0, 140}, true, false},
    };
    const QString report = parselabels::labellayoutname;
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        responder_.clear();
        if (row.labels) {
            useLayout(
                {QStringLiteral("<Label|T=0|L=0|A=1|D=1|W=100|H=50||") + path(u"records.csv"_qs) +
                     QStringLiteral("|PW=210|PH=297||||>"),
                 u"</Header>"_qs, u"<Text|X=20|Y=20|W=40|H=5|Data=~0|Font=Arial|Size=10|Style=|Align=|Item=1>"_qs},
                u"Labels"_qs);
        } else {
            parselabels::labellayoutname = report;
        }
        setMargins(row.mm);
        const QString pdf = path(QStringLiteral("room-%1.pdf").arg(&row - cases));
        responder_.onPrinterDialog([&pdf](QPrinter& printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            return true;
        });
        parselabels::printerprintlabel();
        EXPECT_EQ(QFile::exists(pdf), row.printed);
        if (row.printed) {
            EXPECT_TRUE(responder_.messages().isEmpty()) << responder_.messages().join(u"; ").toStdString();
            EXPECT_EQ(pdfPageCount(pdf), 45);  // one row a page
            const QList<PrintedWord> words = printedWords(pdf);
            for (const PrintedWord& word : words) {
                EXPECT_LE(word.box.bottom(), 297 - 140 + 0.5) << word.text.toStdString() << " page " << word.page;
            }
        } else {
            EXPECT_EQ(responder_.messages(), QStringList{u"The page set-up's margins leave no room on the paper"_qs});
        }
    }
}

// The same print reaches a CUPS queue: what the printer receives keeps every row inside the margins.
TEST_F(Margins, ACupsQueueGetsThePrintInsideTheMargins) {
    ASSERT_FALSE(cupsServer().isEmpty());
    QTcpServer printer;
    ASSERT_TRUE(printer.listen(QHostAddress::LocalHost));
    QByteArray received;
    bool ended = false;
    QObject::connect(&printer, &QTcpServer::newConnection, &printer, [&] {
        while (QTcpSocket* job = printer.nextPendingConnection()) {
            QObject::connect(job, &QTcpSocket::readyRead, job, [&received, job] { received += job->readAll(); });
            QObject::connect(job, &QTcpSocket::disconnected, job, [&received, &ended, job] {
                received += job->readAll();
                ended = true;
                job->deleteLater();
            });
        }
    });
    const platform::CommandOptions cups{.environment = {u"LC_ALL=C"_qs}};
    const QString queue = QStringLiteral("AmbrelPage%1").arg(QCoreApplication::applicationPid());
    const auto added = platform::runCommand(
        u"lpadmin"_qs,
        {u"-p"_qs, queue, u"-E"_qs, u"-v"_qs, QStringLiteral("socket://127.0.0.1:%1").arg(printer.serverPort())}, cups);
    ASSERT_TRUE(added.ok() && added->exitCode == 0) << (added ? added->errors : added.reason()).toStdString();

    const QMarginsF mm(25, 30, 45, 40);
    setMargins(mm);
    responder_.onPrinterDialog([&queue](QPrinter& chosen) {
        chosen.setPrinterName(queue);
        return chosen.outputFormat() == QPrinter::NativeFormat;
    });
    parselabels::printerprintlabel();
    QElapsedTimer waited;
    waited.start();
    while (!ended && waited.elapsed() < 60000) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    std::ignore = platform::runCommand(u"lpadmin"_qs, {u"-x"_qs, queue}, cups);
    ASSERT_TRUE(ended) << "no job reached the printer";
    const QString pdf = path(u"queue.pdf"_qs);
    writeFile(u"queue.pdf"_qs, received);
    expectRowsInside(pdf, mm);
}

TEST_F(PagePrinter, PrintDialogPagesAndPositions) {
    const QString pdf = path(QStringLiteral("printed.pdf"));
    responder_.onPrinterDialog(printToPdf(pdf));
    parselabels::printerprintlabel();
    EXPECT_EQ(pdfPageCount(pdf), 2);  // pages 2 and 3
    EXPECT_EQ(pdfText(pdf, 1).trimmed(), QStringLiteral("R2"));
    EXPECT_EQ(pdfText(pdf, 2).trimmed(), QStringLiteral("R3"));
    // The rule starts 10 mm from the paper's corner, whatever the printer's margins.
    const QImage page = pdfPage(pdf, 1, 300);
    savePicture(page, QStringLiteral("page-printer.png"));
    const int mm10 = int(int(10 / 25.4 * 72) * 300 / 72.0);
    EXPECT_TRUE(dark(page, mm10 + 4, mm10 + 4));
    EXPECT_FALSE(dark(page, mm10 - 8, mm10 + 4));
    EXPECT_FALSE(dark(page, mm10 + 4, mm10 - 8));
}

// A layout that holds nothing to print is refused, naming it, before the print dialog asks where to
// print: no blank page goes out as if it were the print.
TEST_F(PagePrinter, ALayoutThatHoldsNothingToPrintIsRefusedBeforeTheDialog) {
    const QString damaged =
        u"The layout \"Chosen\" cannot be printed: its first line is not a label definition line (\"<Label|...>\")."_qs;
    const struct {
        const char* name;
        QByteArray bytes;
        QString said;
    } cases[] = {
        {"an empty file", QByteArray(), u"The layout \"Chosen\" is empty: it has nothing to print."_qs},
        {"blanks and line ends", " \r\n\t\r", u"The layout \"Chosen\" is empty: it has nothing to print."_qs},
        {"a text", "Shopping list\rmilk\r", damaged},
        {"random bytes", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\xff\xfe", 18), damaged},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        responder_.clear();
        writeFile(u"LabelTemplates/Chosen"_qs, row.bytes);
        parselabels::labellayoutname = path(u"LabelTemplates/Chosen"_qs);
        parselabels::printerprintlabel();
        EXPECT_EQ(responder_.messages(), QStringList{row.said});
        EXPECT_EQ(responder_.prompts().size(), 1u);  // the message alone: no print dialog
        EXPECT_EQ(drawn_->count, 0);
    }
}

TEST_F(PagePrinter, DialogOrNot) {
    // A cancelled dialog prints nothing.
    responder_.onPrinterDialog([](QPrinter&) { return false; });
    parselabels::printerprintlabel();
    EXPECT_EQ(drawn_->count, 0);

    // Without the dialog nothing is asked; the Alt key brings the dialog back.
    init::prefsdictionary.setValue(QStringLiteral("hideprintdialog"), true);
    parselabels::setAltKeyForTests([] { return false; });
    const auto asked = responder_.prompts().size();
    parselabels::printerprintlabel();
    EXPECT_EQ(responder_.prompts().size(), asked);
    parselabels::setAltKeyForTests([] { return true; });
    responder_.onPrinterDialog(printToPdf(path(QStringLiteral("alt.pdf"))));
    parselabels::printerprintlabel();
    EXPECT_EQ(responder_.prompts().back().kind, platform::ScriptedResponder::Prompt::Kind::PrintDialog);
    EXPECT_EQ(pdfText(path(QStringLiteral("alt.pdf")), 1).trimmed(), QStringLiteral("R2"));
}

TEST_F(PagePrinter, PageSetUpIsKeptForTheRun) {
    responder_.onPrinterDialog([](QPrinter& printer) {
        printer.setPageOrientation(QPageLayout::Landscape);
        return true;
    });
    parselabels::doprintersetup();
    EXPECT_TRUE(parselabels::printsettings.contains(u"orientation=landscape"));

    // A cancelled set-up keeps it; both later prints start from it.
    responder_.onPrinterDialog([](QPrinter& printer) {
        printer.setPageOrientation(QPageLayout::Portrait);
        return false;
    });
    parselabels::doprintersetup();
    QPageLayout::Orientation first = QPageLayout::Portrait;
    QPageLayout::Orientation second = QPageLayout::Portrait;
    responder_.onPrinterDialog(printToPdf(path(QStringLiteral("one.pdf")), &first));
    responder_.onPrinterDialog(printToPdf(path(QStringLiteral("two.pdf")), &second));
    parselabels::printerprintlabel();
    parselabels::printerprintlabel();
    EXPECT_EQ(first, QPageLayout::Landscape);
    EXPECT_EQ(second, QPageLayout::Landscape);
    parselabels::Delay(0);
}

}  // namespace
}  // namespace ambrel::testing
