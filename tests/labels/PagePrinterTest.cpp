// The page printer road: the print dialog and its page range, the kept page set-up, positions
// from the paper's corner, and printing without the dialog.

#include "core/Init.h"
#include "labels/LabelServices.h"
#include "labels/LabelTest.h"
#include "labels/printer/PagePrinter.h"

#include <QPageLayout>
#include <QPrinter>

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
