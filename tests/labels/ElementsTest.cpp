// The band renderer and its elements: dispatch by the first two characters, positions in device
// pixels, text codes and alignment, barcodes in their boxes, thermal commands and graphics.

#include "labels/BandRenderer.h"
#include "labels/Barcodes.h"
#include "labels/Elements.h"
#include "labels/LabelServices.h"
#include "labels/LabelTest.h"
#include "labels/Layout.h"
#include "labels/RecordingThermal.h"
#include "platform/MemoryRecordSet.h"
#include "plugin/binding/Labelcodes.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

namespace ambrel::testing {
namespace {

using parselabels::Band;
using parselabels::OutputMode;
using parselabels::ThermalOutput;

// Where the designer's outline of each text and barcode element would go.
class RecordingDesigner final : public parselabels::LayoutDesigner {
public:
    void hiliteselection(QPainter&, int x, int y, int width, int height, int lineNumber, int band) override {
        boxes << QList<int>{x, y, width, height, lineNumber, band};
    }
    QList<QList<int>> boxes;
};

class Elements : public LabelTest {
protected:
    void SetUp() override {
        LabelTest::SetUp();
        job_.ipage = job_.spage = job_.epage = 1;
        job_.settings.sink = thermal_.get();
        job_.settings.list = &list_;
        parselabels::LabelServices::current().designer = designer_;
    }

    // One band drawn on a white picture of 300 by 200 pixels.
    QImage draw(const QString& text, const parselabels::BandCall& options = {}) {
        QImage picture(300, 200, QImage::Format_RGB32);
        picture.fill(Qt::white);
        QPainter painter(&picture);
        parselabels::BandCall call = options;
        call.g = &painter;
        job_.settings.mode = OutputMode::Screen;
        parselabels::parselabel(job_, parselabels::Block::read(text), call);
        return picture;
    }

    QStringList collected(const QString& text, const platform::RecordSet* record = nullptr) {
        list_.clear();
        job_.settings.mode = OutputMode::List;
        parselabels::parselabel(job_, parselabels::Block::read(text), {.record = record});
        return list_.rows().value(0);
    }

    // One band printed without a picture: on the thermal printer, commands.
    void print(const QString& text, const platform::RecordSet* record = nullptr) {
        job_.settings.mode = OutputMode::Print;
        parselabels::parselabel(job_, parselabels::Block::read(text), {.record = record});
    }

    std::shared_ptr<RecordingThermal> thermal_ = std::make_shared<RecordingThermal>();
    std::shared_ptr<RecordingDesigner> designer_ = std::make_shared<RecordingDesigner>();
};

TEST_F(Elements, LinesAreDispatchedOnTheirFirstTwoCharacters) {
    const QString band = QStringLiteral(
        "<Header>\r\n<Text|X=0|Y=0|W=10|H=5|Data=\"lf\"|Font=Arial|Size=10|Style=|Align=|Item=1>\r"
        "<Tiny|X=0|Y=0|W=10|H=5|Data=\"any T\">\r <Text|Data=\"blank first\">\r"
        "<Title=Report>\r<Total|select 1|ambrelitems|>\r<Relationship|users|q|ambrelusers|>\r<Repeat|qty|>\r"
        "<Label|T=0|L=0|>\r<Colwidths|10%|>\r<Count|q|d|>\r<Calculations|q|d|x|>\r<Headings=H|a|>\r"
        "<B|X=0|Y=0|W=60|H=10|Data=\"A1\"|Type=Code 39>\r"
        "<Text|X=0|Y=0|W=10|H=5|Data=\"a=b=c\"|Font=|Size=|Style=|Align=|Item=>\r"
        "<Text|X=0|Y=0|W=10|H=5|Data=|Font=|Size=|Style=|Align=|Item=>\r<Text|X=0>");
    // Texts and barcodes in line order; "<Title" and "<Total" are texts, the rest draw or nothing.
    EXPECT_EQ(collected(band),
              (QStringList{u"lf"_qs, u"any T"_qs, QString(), QString(), u"A1"_qs, u"a"_qs, QString(), QString()}));
}

TEST_F(Elements, PositionsInDevicePixels) {
    const QString element =
        QStringLiteral("<Text|X=10.5|Y=2|W=20|H=5|Data=\"x\"|Font=Arial|Size=10|Style=|Align=|Item=1>");
    draw(element);
    draw(element, {.bandX = 20, .bandY = 3});
    draw(QStringLiteral("<Text|X=30.5|Y=5|W=20|H=5|Data=\"x\"|Font=Arial|Size=10|Style=|Align=|Item=1>"));
    job_.settings.offsetX = -18;
    job_.settings.offsetY = 10;
    draw(element);
    job_.settings.offsetX = job_.settings.offsetY = 0;
    job_.scaler = 4.16;
    draw(element);
    ASSERT_EQ(designer_->boxes.size(), 5);
    EXPECT_EQ(designer_->boxes[0], (QList<int>{29, 5, 56, 14, 1, 0}));        // 10.5 mm is 29.76 points
    EXPECT_EQ(designer_->boxes[1].mid(0, 2), designer_->boxes[2].mid(0, 2));  // origin 20 + 10.5 is 30.5
    EXPECT_EQ(designer_->boxes[3].mid(0, 2), (QList<int>{11, 15}));           // offsets in points, before the scale
    EXPECT_EQ(designer_->boxes[4].mid(0, 2), (QList<int>{123, 23}));          // 123.8 dots at 300 dots per inch
}

TEST_F(Elements, AJobFollowsTheLinesAndTheScaleItIsGiven) {
    // A job works out once what an element line gives every label; bands read afresh by one job
    // put other lines where earlier ones were, and the device's scale may change in between.
    const auto text = [](const QString& width, const QString& data) {
        return QStringLiteral("<Text|X=0|Y=0|W=") + width + QStringLiteral("|H=5|Data=\"") + data +
               QStringLiteral("\"|Font=Arial|Size=10|Style=|Align=|Item=1>");
    };
    struct Case {
        const char* name;
        QString line;
        double scale;
        int width;  // of the designer's outline
        QString data;
    } cases[] = {
        {"a text 10 mm wide", text(u"10"_qs, u"a"_qs), 1, 28, u"a"_qs},
        {"another in its place", text(u"20"_qs, u"b"_qs), 1, 56, u"b"_qs},
        {"the same at twice the scale", text(u"20"_qs, u"b"_qs), 2, 113, u"b"_qs},
        {"a barcode", u"<Barcode|X=0|Y=0|W=100|H=10|Data=\"C1\"|Type=Code 39|Width=30|Align=|Item=2|Humans=1|"_qs, 1,
         85, u"C1"_qs},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        job_.scaler = row.scale;
        designer_->boxes.clear();
        draw(row.line);
        ASSERT_EQ(designer_->boxes.size(), 1);
        EXPECT_EQ(designer_->boxes[0][2], row.width);
        EXPECT_EQ(collected(row.line), QStringList{row.data});
    }
}

TEST_F(Elements, TextCodesAndAlignment) {
    job_.thermalout = ThermalOutput::Commands;
    job_.ipage = 3;
    job_.epage = 5;
    job_.globtotal[1] = QStringLiteral("1.00");
    job_.globtotal[10] = QStringLiteral("10.00");
    job_.gcalc = 11;
    const auto line = [](const QString& data, const QString& align, const QString& size = u"10"_qs) {
        // 100 pixels wide: 35.2778 mm.
        return QStringLiteral("<Text|X=0|Y=0|W=35.2778|H=5|Data=\"") + data + QStringLiteral("\"|Font=Arial|Size=") +
               size + QStringLiteral("|Style=|Align=") + align + QStringLiteral("|Item=1>");
    };
    const auto width = [](const QString& text) {
        QFont arial(QStringLiteral("Arial"));
        arial.setPixelSize(10);
        return QFontMetrics(arial).horizontalAdvance(text);
    };
    print(line(u"Page ##"_qs, u"Centre"_qs));
    print(line(u"ab"_qs, u"Right"_qs));
    print(line(u"ab"_qs, u"Center"_qs));
    print(line(u"/v10 /v1 \\M"_qs, u"Left"_qs));
    print(line(QString(120, u'w'), u"Centre"_qs));
    EXPECT_EQ(
        thermal_->commands,
        (QStringList{QStringLiteral("text:%1|10|10||Page 3|0|").arg((100 - width(u"Page 3"_qs)) / 2),
                     QStringLiteral("text:%1|10|10||ab|0|").arg(100 - width(u"ab"_qs)), u"text:0|10|10||ab|0|"_qs,
                     u"text:0|10|10||10.00 1.00 \\M|0|"_qs, u"text:0|10|10||"_qs + QString(120, u'w') + u"|0|"_qs}));

    // On a 300-dpi label the size stays in points, the baseline moves by the size in dots.
    thermal_->commands.clear();
    job_.scaler = 4.16;
    print(line(u"x"_qs, QString()));
    EXPECT_EQ(thermal_->commands, QStringList{u"text:0|41|10||x|0|"_qs});
    // Out of the print range nothing is sent.
    thermal_->commands.clear();
    job_.ipage = 6;
    print(line(u"x"_qs, QString()));
    EXPECT_TRUE(thermal_->commands.isEmpty());
}

TEST_F(Elements, TextWrapsOrKeepsToItsBox) {
    const QString street = QStringLiteral("1 Long Street/r/r/rLeeds");
    const auto text = [](const QString& data, const QString& align) {
        return QStringLiteral("<Text|X=5|Y=5|W=30|H=20|Data=\"") + data +
               QStringLiteral("\"|Font=Arial|Size=12|Style=|Align=") + align + QStringLiteral("|Item=1>");
    };
    const QImage condensed = draw(text(street, QString()));
    const QImage wrapped = draw(text(QStringLiteral("\\Mone two three four five six seven"), QString()));
    savePicture(condensed, QStringLiteral("element-text-lines.png"));
    savePicture(wrapped, QStringLiteral("element-text-wrapped.png"));
    const int right = mmPixels(5) + mmPixels(30);
    const auto inkRows = [](const QImage& image, int fromX, int toX) {
        int rows = 0;
        for (int y = 0; y < image.height(); ++y) {
            bool ink = false;
            for (int x = fromX; x < toX; ++x) ink = ink || dark(image, x, y);
            rows += ink;
        }
        return rows;
    };
    // Two breaks: street, a blank line, town; nothing beyond the box's right edge.
    EXPECT_GT(inkRows(condensed, 0, right), 12);
    EXPECT_EQ(inkRows(condensed, right + 1, 300), 0);
    EXPECT_EQ(inkRows(wrapped, right + 1, 300), 0);
    EXPECT_GT(inkRows(wrapped, 0, right), 14);  // more than one line of 12 pixels
}

// Positions and sizes beyond what a coordinate holds (as a damaged layout file has them) draw
// nothing on the page: each line below the last, or a right-aligned text past the right edge, is
// held at the last coordinate instead of wrapping round onto the page.
TEST_F(Elements, TextsBeyondAnyCoordinateDrawNothing) {
    const QString lines = QStringLiteral("\"a/rb/rc\"");
    const QString far = QStringLiteral("99999999999999");
    const QString cases[] = {
        QStringLiteral("<Text|X=5|Y=") + far + QStringLiteral("|W=30|H=5|Data=") + lines +
            QStringLiteral("|Font=Arial|Size=12|Style=|Align=|Item=1>"),
        QStringLiteral("<Text|X=5|Y=") + far + QStringLiteral("|W=30|H=5|Data=\"\\Mone two three\"") +
            QStringLiteral("|Font=Arial|Size=12|Style=|Align=|Item=1>"),
        QStringLiteral("<Text|X=") + far + QStringLiteral("|Y=5|W=30|H=5|Data=") + lines +
            QStringLiteral("|Font=Arial|Size=12|Style=|Align=Right|Item=1>"),
    };
    for (const QString& line : cases) {
        SCOPED_TRACE(line.toStdString());
        const QImage picture = draw(line);
        bool ink = false;
        for (int y = 0; y < picture.height() && !ink; ++y) {
            for (int x = 0; x < picture.width() && !ink; ++x) ink = dark(picture, x, y);
        }
        EXPECT_FALSE(ink);
    }
}

// Bars, lines and boxes that reach past the last coordinate (a damaged layout's sizes) are drawn
// on the page up to its edge; their far ends are held there instead of wrapping round to the
// other side of the element.
TEST_F(Elements, ShapesPastTheLastCoordinateEndAtTheEdgeOfThePage) {
    const QString far = QStringLiteral("99999999999999");
    const int top = mmPixels(10);
    struct Case {
        const char* name;
        QString line;
        QRect ink;    // some of it is dark
        QRect clear;  // none of it is
    } cases[] = {
        {"a barcode's bars",
         u"<Barcode|X=10|Y=10|W=100|H="_qs + far +
             u"|Data=\"501234567890\"|Type=EAN 13|Width=76|Align=|Item=1|Humans=1|"_qs,
         QRect(0, 199, 300, 1), QRect(0, 0, 300, top)},
        {"a line across", u"<Line|X=10|Y=10|W="_qs + far + u"|H=0|WW=2||||>"_qs, QRect(290, top, 10, 2),
         QRect(0, 0, top, 200)},
        {"a line down", u"<Line|X=10|Y=10|W=0|H="_qs + far + u"|WW=2||||>"_qs, QRect(top, 190, 2, 10),
         QRect(0, 0, 300, top)},
        {"a box's top side", u"<Rectangle|X=10|Y=10|W="_qs + far + u"|H=20|WW=2|>"_qs, QRect(290, top, 10, 2),
         QRect(0, 0, top, 200)},
        {"an indicator's fill", u"<I|X=10|Y=10|W="_qs + far + u"|H=20|Data=\"IN\"|Colours=IN-0,0,0~||"_qs,
         QRect(290, top + 5, 10, 5), QRect(0, 0, top, 200)},
    };
    const auto inkIn = [](const QImage& picture, const QRect& area) {
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                if (dark(picture, x, y)) return true;
            }
        }
        return false;
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        const QImage picture = draw(row.line);
        EXPECT_TRUE(inkIn(picture, row.ink));
        EXPECT_FALSE(inkIn(picture, row.clear));
    }
}

TEST_F(Elements, BarcodesInTheirBoxes) {
    job_.thermalout = ThermalOutput::Commands;
    const auto barcode = [](const QString& size, const QString& tail) {
        return QStringLiteral("<Barcode|X=0|Y=5|W=") + size + QStringLiteral("|H=20|Data=\"501234567890\"|") + tail;
    };
    const QByteArray widths =
        labelcodes::CreateWidthString(barcodes::makecode(u"Code 128"_qs, u"501234567890"_qs, 60, 20, 0, 1));
    const int bars = barcodes::measurecode({.widths = widths, .size = 60, .device = ThermalOutput::Commands});
    print(barcode(u"60"_qs, u"Type=Code 128|Width=76|Align=Centre|Item=10|Humans=1|"_qs));
    print(barcode(u"40"_qs, u"Type=Code 128|Width=76|Align=|Item=10|Humans=|"_qs));
    print(barcode(u"60"_qs, u"Type=EAN 13>"_qs));
    print(barcode(u"60"_qs, u"Type=EAN 13|Width=76|Align=Right|Item=|Humans=1|"_qs));
    EXPECT_EQ(thermal_->commands,
              (QStringList{QStringLiteral("barcode:%1|14|20|2|Code 128|Y|501234567890|0|").arg(int((215 - bars) / 2.0)),
                           // An empty Humans field prints the text, as on a page.
                           u"barcode:0|14|20|2|Code 128|Y|501234567890|0|"_qs,
                           // Seven fields, closed after the type: no Humans field, the text as above.
                           u"barcode:0|14|20|2|EAN 13|Y|501234567890|0|"_qs,
                           // No Item but a Humans field: the type loses its last character.
                           u"barcode:215|14|20|2|EAN 1|Y|501234567890|0|"_qs}));

    // Bars wider than the box start left of it.
    thermal_->commands.clear();
    print(barcode(u"100"_qs, u"Type=Code 128|Width=10|Align=Right|Item=1|Humans=1|"_qs));
    const int wide = barcodes::measurecode(
        {.widths = labelcodes::CreateWidthString(barcodes::makecode(u"Code 128"_qs, u"501234567890"_qs, 100, 20, 0, 1)),
         .size = 100,
         .device = ThermalOutput::Commands});
    EXPECT_TRUE(thermal_->commands.value(0).startsWith(QStringLiteral("barcode:%1|").arg(28 - wide)));
}

TEST_F(Elements, Ean128SeparatorsFromARecord) {
    platform::MemoryRecordSet record({u"code"_qs}, {{u"(10)AB|(21)9"_qs}});
    const QString line =
        QStringLiteral("<Barcode|X=0|Y=0|W=100|H=15|Data=code|Type=EAN 128|Width=80|Align=|Item=1|Humans=1|");
    EXPECT_EQ(collected(line, &record), QStringList{u"(10)AB\u0086(21)9"_qs});
    job_.thermalout = ThermalOutput::Commands;
    print(line, &record);
    EXPECT_TRUE(thermal_->commands.value(0).contains(u"(10)AB\u0086(21)9"));
}

TEST_F(Elements, IndicatorBoxesAndLines) {
    const auto indicator = [](const QString& value, const QString& outline = QString()) {
        return QStringLiteral("<I|X=10|Y=10|W=20|H=20|Data=\"") + value +
               QStringLiteral("\"|Colours=IN-0,255,0~OUT-255,0,0~|") + outline + u'|';
    };
    const QPoint inside(mmPixels(15), mmPixels(15));
    struct Case {
        const char* name;
        QString line;
        QColor colour;
    } cases[] = {
        {"IN", indicator(u"IN"_qs), Qt::green},
        {"OUT", indicator(u"OUT"_qs), Qt::red},
        {"NEW is not in the list", indicator(u"NEW"_qs), Qt::white},
        {"an empty value", indicator(QString()), Qt::white},
        {"N is found inside IN", indicator(u"N"_qs), Qt::green},
        {"a lone 0 finds no colour after it", indicator(u"0"_qs), Qt::black},
        {"an outline leaves the inside", indicator(u"IN"_qs, u"WW=1"_qs), Qt::white},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        const QImage picture = draw(row.line);
        EXPECT_EQ(QColor(picture.pixel(inside)), row.colour);
    }
    EXPECT_EQ(QColor(draw(indicator(u"IN"_qs, u"WW=1"_qs)).pixel(mmPixels(10), mmPixels(15))), QColor(Qt::green));

    // A 2-point rule on a 300-dpi label is 8 dots thick; in command mode it is not drawn.
    job_.scaler = 4.16;
    const QImage rule = draw(QStringLiteral("<Line|X=0|Y=2|W=10|H=0|WW=2||||>"));
    int thickness = 0;
    for (int y = 0; y < 60; ++y) thickness += dark(rule, 20, y);
    EXPECT_EQ(thickness, 8);
    job_.thermalout = ThermalOutput::Commands;
    EXPECT_FALSE(dark(draw(QStringLiteral("<Line|X=0|Y=2|W=10|H=0|WW=2||||>")), 20, 25));
}

TEST_F(Elements, PicturesFromFilesOrTheRecord) {
    QImage blue(8, 8, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    QDir().mkpath(path(u"Images"_qs));
    ASSERT_TRUE(blue.save(path(u"Images/blue.png"_qs)));
    ASSERT_TRUE(blue.save(path(u"elsewhere.png"_qs)));
    platform::MemoryRecordSet record({u"photo"_qs}, {{path(u"elsewhere.png"_qs)}});

    class StoredPicture final : public parselabels::RecordServices {
    public:
        QImage attachedPicture(const platform::RecordSet&, platform::Database&) override {
            QImage green(4, 4, QImage::Format_RGB32);
            green.fill(Qt::green);
            return green;
        }
    };
    parselabels::LabelServices::current().records = std::make_shared<StoredPicture>();
    makeDatabases();
    databaseutils::OpenDatabase database(u"ambrelitems"_qs);

    const QPoint inside(mmPixels(15), mmPixels(15));
    struct Case {
        const char* name;
        QString data;
        QColor colour;
    } cases[] = {
        {"a bare name from Images", u"blue.png"_qs, Qt::blue},
        {"a full path from the record", u"photo"_qs, Qt::blue},
        {"a quoted name is looked up with its quotes", u"\"blue.png\""_qs, Qt::white},
        {"a missing file", u"none.png"_qs, Qt::white},
        {"the record's stored picture", QString(), Qt::green},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        const QImage picture = draw(QStringLiteral("<P|X=10|Y=10|W=20|H=20|Data=") + row.data + u'|',
                                    {.record = &record, .database = database.get()});
        EXPECT_EQ(QColor(picture.pixel(inside)), row.colour);
        EXPECT_EQ(job_.currentpicture.isNull(), row.colour == Qt::white);
    }
    database.close();
}

}  // namespace
}  // namespace ambrel::testing
