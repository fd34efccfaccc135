// Layouts drawn from a database, a CSV file and serial numbers onto pictures and into PDF: every
// element lands where its millimetres put it, and the barcodes read back.

#include "core/Init.h"
#include "labels/LabelTest.h"
#include "labels/PrintDriver.h"
#include "plugin/ExternalReaders.h"

#include <QPainter>

namespace ambrel::testing {
namespace {

using parselabels::OutputMode;

// One label 100 by 40 mm: a bold name, a Code 128 barcode, a rule, a frame, a status box and a
// picture from the Images folder.
QStringList labelLayout(const QString& query, const QString& source, const QString& name, const QString& code,
                        const QString& status) {
    return {QStringLiteral("<Label|T=0|L=0|A=1|D=1|W=100|H=40|") + query + u'|' + source +
                QStringLiteral("|PW=100|PH=40||||>"),
            QStringLiteral("<Title=Shelf label>"),
            QStringLiteral("</Header>"),
            QStringLiteral("<Text|X=5|Y=5|W=30|H=6|Data=") + name +
                QStringLiteral("|Font=Arial|Size=12|Style=Bold|Align=|Item=1>"),
            QStringLiteral("<Barcode|X=5|Y=14|W=100|H=15|Data=") + code +
                QStringLiteral("|Type=Code 128|Width=50|Align=|Item=2|Humans=1|"),
            QStringLiteral("<Line|X=5|Y=35|W=50|H=0|WW=2||||>"),
            QStringLiteral("<Rect|X=80|Y=3|W=15|H=8|WW=1>"),
            QStringLiteral("<Indicator|X=85|Y=20|W=8|H=8|Data=") + status +
                QStringLiteral("|Colours=IN-0,255,0~OUT-255,0,0~|>"),
            QStringLiteral("<Picture|X=85|Y=30|W=10|H=4|Data=red.png|>")};
}

// A colour as drawn, give or take the rasteriser's rounding.
bool near(QRgb pixel, const QColor& colour) {
    return std::abs(qRed(pixel) - colour.red()) < 8 && std::abs(qGreen(pixel) - colour.green()) < 8 &&
           std::abs(qBlue(pixel) - colour.blue()) < 8;
}

// Millimetres as pixels of a page drawn at the given resolution from whole points.
int at(double mm, int dotsPerInch = 72) { return int(int(mm / 25.4 * 72) * dotsPerInch / 72.0); }

class Render : public LabelTest {
protected:
    void SetUp() override {
        LabelTest::SetUp();
        QImage red(20, 20, QImage::Format_RGB32);
        red.fill(Qt::red);
        ASSERT_TRUE(red.save(path(QStringLiteral("Images/red.png"))) ||
                    (QDir().mkpath(path(u"Images"_qs)) && red.save(path(u"Images/red.png"_qs))));
    }

    // The elements of labelLayout on a page drawn at the resolution.
    static void expectElements(const QImage& page, int dpi, const QColor& status) {
        bool name = false;
        for (int x = at(5, dpi); x < at(35, dpi); ++x)
            for (int y = at(5, dpi); y < at(5, dpi) + 12 * dpi / 72; ++y) name = name || dark(page, x, y);
        EXPECT_TRUE(name) << "the name";
        // The rule: 2 points from y = 35 mm down, from x = 5 mm for 50 mm.
        EXPECT_TRUE(dark(page, at(20, dpi), at(35, dpi) + dpi / 72));
        EXPECT_FALSE(dark(page, at(20, dpi), at(35, dpi) - 2 * dpi / 72));
        EXPECT_FALSE(dark(page, at(20, dpi), at(35, dpi) + 4 * dpi / 72));
        EXPECT_FALSE(dark(page, at(57, dpi), at(35, dpi) + dpi / 72));
        // The frame's edges (1 point inside its rectangle), and its inside.
        const int half = dpi / 144;
        EXPECT_TRUE(dark(page, at(80, dpi) + half, at(7, dpi)));
        EXPECT_TRUE(dark(page, at(87, dpi), at(3, dpi) + half));
        EXPECT_FALSE(dark(page, at(80, dpi) - 2 * half - 1, at(7, dpi)));
        EXPECT_FALSE(dark(page, at(87, dpi), at(7, dpi)));
        EXPECT_TRUE(near(page.pixel(at(89, dpi), at(24, dpi)), status)) << "the status box";
        EXPECT_TRUE(near(page.pixel(at(90, dpi), at(32, dpi)), Qt::red)) << "the picture";
    }

    static void expectBarcode(const QString& file, const QByteArray& data) {
        QString error;
        const auto zbar = barcodes::testing::readWithZbar(file, &error);
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        ASSERT_EQ(zbar.size(), 1);
        EXPECT_EQ(zbar.first().data, data);
        const auto zxing = barcodes::testing::readWithZxing(file, &error);
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        ASSERT_EQ(zxing.size(), 1);
        EXPECT_EQ(zxing.first().data, data);
    }
};

TEST_F(Render, LabelFromTheDatabaseOnAPictureAndInPdf) {
    makeDatabases();
    addItem(QStringList{u"A1-42"_qs, u"Drill"_qs} + QStringList(5) + QStringList{u"IN"_qs});
    useLayout(labelLayout(u"select * from items"_qs, u"ambrelitems"_qs, u"itemfield1"_qs, u"itemfield0"_qs,
                          u"itemfield7"_qs));

    const QImage picture = render(OutputMode::Print, at(100), at(40));
    const QString png = savePicture(picture, QStringLiteral("render-database.png"));
    expectElements(picture, 72, Qt::green);
    expectBarcode(png, "A1-42");

    const QString pdf = path(QStringLiteral("label.pdf"));
    renderPdf(pdf, 100, 40, OutputMode::Print);
    const QImage page = pdfPage(pdf, 1, 300);
    ASSERT_NEAR(page.width(), 1181, 1);  // 100 mm at 300 dots per inch
    const QString pagePng = savePicture(page, QStringLiteral("render-database-pdf.png"));
    expectElements(page, 300, Qt::green);
    expectBarcode(pagePng, "A1-42");
    EXPECT_TRUE(pdfText(pdf, 1).contains(u"Drill"));
}

TEST_F(Render, LabelFromACsvFile) {
    writeFile(QStringLiteral("stock.csv"), "Saw,S-77,OUT\n");
    useLayout(labelLayout(QString(), path(u"stock.csv"_qs), u"~0"_qs, u"~1"_qs, u"~2"_qs));
    const QString pdf = path(QStringLiteral("csv.pdf"));
    renderPdf(pdf, 100, 40, OutputMode::Print);
    const QImage page = pdfPage(pdf, 1, 300);
    const QString png = savePicture(page, QStringLiteral("render-csv-pdf.png"));
    expectElements(page, 300, Qt::red);
    expectBarcode(png, "S-77");
}

TEST_F(Render, LabelsOfSerialNumbers) {
    init::prefsdictionary.setValue(QStringLiteral("serialdigits"), QStringLiteral("6"));
    init::prefsdictionary.setValue(QStringLiteral("itemprefix"), QStringLiteral("IT"));
    window().fields[2] = QStringLiteral("41");
    window().fields[3] = QStringLiteral("42");
    useLayout(labelLayout(u"*"_qs, QString(), u"\"Serial\""_qs, u"%*i"_qs, u"\"IN\""_qs));
    const QString pdf = path(QStringLiteral("serial.pdf"));
    renderPdf(pdf, 100, 40, OutputMode::Print);
    for (const int page : {1, 2}) {
        const QString png = savePicture(pdfPage(pdf, page, 300), QStringLiteral("render-serial-%1.png").arg(page));
        expectBarcode(png, QByteArray("IT0000") + QByteArray::number(40 + page));
    }
}

}  // namespace
}  // namespace ambrel::testing
