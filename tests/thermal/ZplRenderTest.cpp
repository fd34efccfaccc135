// ZPL labels of the command builders drawn by an independent ZPL renderer (zpl-renderer-js,
// installed by the test scripts from npm) and their barcodes read back with zbar.

#include "labels/LabelTest.h"
#include "platform/Shell.h"
#include "plugin/ExternalReaders.h"
#include "thermal/ThermalTestSupport.h"

#include <QDir>
#include <QFile>
#include <QImage>

namespace ambrel::testing {
namespace {

using parselabels::ThermalBarcode;
using parselabels::ThermalText;

// Draws a label outside the process. The path of the last picture stays in picture_, because zbar
// is given the file and not the QImage that draw returns.
class ZplRender : public LabelTest {
protected:
    // The label drawn: 76 by 52 mm at 8 dots a millimetre.
    QImage draw(const QByteArray& zpl, const QString& name) {
        const QString label = path(name + u".zpl"_qs);
        const QString picture = QDir(QStringLiteral(AMBREL_PICTURE_FOLDER)).filePath(name + u".png"_qs);
        QDir().mkpath(QStringLiteral(AMBREL_PICTURE_FOLDER));
        writeFile(name + u".zpl"_qs, zpl);
        const auto drawn =
            platform::runCommand(u"node"_qs, {QStringLiteral(AMBREL_ZPL_RENDERER), label, picture, u"76"_qs, u"52"_qs,
                                              u"8"_qs, QStringLiteral(AMBREL_NPM_FOLDER)});
        // A failed run does not stop here: the QImage may then be null, which the caller has to
        // check before it reads pixels.
        EXPECT_TRUE(drawn.ok() && drawn->exitCode == 0) << "the ZPL renderer did not run (./test.sh installs it): "
                                                        << (drawn ? drawn->errors : drawn.reason()).toStdString();
        picture_ = picture;
        return QImage(picture);
    }

    QString picture_;
};

// Tells whether any pixel in the area is darker than middle grey. QRect's bottom and right are
// inclusive, hence <=: an area with top 20 and height 40 covers rows 20 to 59. The area must lie
// inside the picture.
bool inkIn(const QImage& picture, const QRect& area) {
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (qGray(picture.pixel(x, y)) < 128) return true;
        }
    }
    return false;
}

TEST_F(ZplRender, LabelsDrawnByAnotherRendererReadBackToTheirData) {
    struct Case {
        // Serves as the trace text and as the base name of both the .zpl and the .png file, so it
        // must differ from case to case.
        const char* name;
        QString symbology;
        QString data;
        const char* zbarSymbology;
        // Differs from the data only for EAN 13: 501234567890 gives 30 + 3 * 20 = 90, already a
        // multiple of ten, so a check digit of 0 follows.
        QByteArray read;  // what the reader finds
    } cases[] = {
        {"zpl-code128", u"Code 128"_qs, u"AB-1234"_qs, "CODE-128", "AB-1234"},
        {"zpl-code128-digits", u"Code 128"_qs, u"501234567890"_qs, "CODE-128", "501234567890"},
        // The printer adds the check digit.
        {"zpl-ean13", u"EAN 13"_qs, u"501234567890"_qs, "EAN-13", "5012345678900"},
        {"zpl-code39", u"Code 39"_qs, u"ITEM-42"_qs, "CODE-39", "ITEM-42"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // 203 dots an inch are about 8 dots a millimetre, the scale that draw gives the renderer.
        LanguageRun zebra(u"Zebra"_qs, [](parselabels::ThermalSettings& s) { s.resolution = u"203"_qs; });
        thermal::LabelState state(zebra.settings, *zebra.language);
        const thermal::PrinterLanguage& zpl = *zebra.language;
        zpl.start(state, {.width = u"76"_qs, .length = u"52"_qs}, zebra.out);
        // The \r splits the text in two: the first line is expected above y = 60 and the second
        // below it.
        zpl.text(state, {.x = 40, .y = 60, .size = 14, .text = u"Shelf 7\rRoom B"_qs, .scale = 2.819}, zebra.out);
        zpl.barcode(state,
                    {.x = 40,
                     .y = 140,
                     .height = u"18"_qs,
                     .narrow = 3,
                     .symbology = row.symbology,
                     .readable = true,
                     .data = row.data},
                    zebra.out);
        zpl.end(state, {.copies = u"1"_qs}, zebra.out);
        const QImage picture = draw(zebra.out.bytes(), QString::fromLatin1(row.name));
        ASSERT_FALSE(picture.isNull());
        // 76 * 8 = 608 and 52 * 8 = 416.
        EXPECT_EQ(picture.size(), QSize(608, 416));
        // The two lines of text stand where the commands put them.
        EXPECT_TRUE(inkIn(picture, QRect(40, 20, 200, 40)));
        EXPECT_TRUE(inkIn(picture, QRect(40, 61, 200, 40)));
        QString error;
        const QList<barcodes::testing::Decoded> found = barcodes::testing::readWithZbar(picture_, &error);
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        // Exactly one code also makes the calls of first() below valid.
        ASSERT_EQ(found.size(), 1);
        EXPECT_EQ(found.first().symbology, QString::fromLatin1(row.zbarSymbology));
        EXPECT_EQ(found.first().data, row.read);
    }
}

}  // namespace
}  // namespace ambrel::testing
