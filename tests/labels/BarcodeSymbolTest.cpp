// Barcodes on labels: the symbology names, bar widths, the human-readable text, and symbols drawn
// by the engine read back by two independent readers.

#include "core/BarcodeText.h"
#include "data/dump/DumpExport.h"
#include "labels/Barcodes.h"
#include "labels/LabelEngine.h"
#include "labels/LabelTest.h"
#include "plugin/ExternalReaders.h"
#include "plugin/binding/Labelcodes.h"

#include <QPainter>

namespace ambrel::testing {
namespace {

using barcodes::Symbol;

// Follows a barcode from its data to the drawn symbol. makecode encodes the data for a named
// symbology, widthsOf turns that into bar widths, and a Symbol holding the widths goes to
// measurecode for its width or to drawcode for painting. Drawn pictures are checked by their
// pixels or read back through ZBar and ZXing. Code padding and ISBN conversion are tested beside
// them; the last test also installs the engine's encoder for the export code, a setting it has to
// clear again.
class BarcodeSymbol : public LabelTest {
protected:
    static QByteArray widthsOf(const QString& symbology, const QString& data, int size = 100) {
        return labelcodes::CreateWidthString(barcodes::makecode(symbology, data, size, 20, 0, 1, 0));
    }
    // Modules of the bar line, quiet zones included.
    static int modules(const QByteArray& widths) {
        int count = 0;
        for (char c : widths.left(widths.indexOf('\r'))) {
            const int w = static_cast<unsigned char>(c);
            // Bytes 1 to 5 are widths as they stand, and 251 to 255 stand for 256 minus the byte:
            // 3 and 253 both add 3 modules. Bytes between them are no widths and add 0. The cast
            // to unsigned char comes first because a signed char would turn 253 into -3, which
            // passes the test for at most 5.
            count += w <= 5 ? w : w >= 251 ? 256 - w : 0;
        }
        return count;
    }
};

TEST_F(BarcodeSymbol, ElevenNamesChooseTheirEncoders) {
    const char* names[] = {"UPCa",    "EAN 13",   "EAN 8", "ISBN",   "ISSN",   "ISMN",
                           "Code 39", "Code 128", "ITF",   "ITF NC", "EAN 128"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(
            barcodes::makecode(QString::fromLatin1(name), QStringLiteral("1234567890123"), 100, 20, 0, 1).isEmpty());
    }
    // The program's one comparison ignores case; other names draw nothing.
    EXPECT_EQ(barcodes::makecode(QStringLiteral("ean 13"), QStringLiteral("501234567890"), 100, 20, 0, 1),
              barcodes::makecode(QStringLiteral("EAN 13"), QStringLiteral("501234567890"), 100, 20, 0, 1));
    EXPECT_TRUE(barcodes::makecode(QStringLiteral("EAN 1"), QStringLiteral("501234567890"), 100, 20, 0, 1).isEmpty());
    EXPECT_EQ(barcodes::measurecode({.widths = widthsOf(QStringLiteral("QR"), QStringLiteral("1"))}), 0);
}

TEST_F(BarcodeSymbol, ModuleWidthFollowsSizeAndDevice) {
    const QByteArray widths = widthsOf(QStringLiteral("Code 128"), QStringLiteral("ABC123"));
    const int count = modules(widths);
    ASSERT_GT(count, 0);
    struct Case {
        int size;
        parselabels::ThermalOutput device;
        // Expected pixels per module. They fit size / 50 rounded down for Normal and size / 25 for
        // Commands: 60 gives 1.2 and so 1, 40 gives 0.8 and so 0, while 40 with Commands gives 1.6
        // and so 1.
        int module;
    } cases[] = {
        {100, parselabels::ThermalOutput::Normal, 2},   {150, parselabels::ThermalOutput::Normal, 3},
        {60, parselabels::ThermalOutput::Normal, 1},    {40, parselabels::ThermalOutput::Normal, 0},
        {100, parselabels::ThermalOutput::Commands, 4}, {40, parselabels::ThermalOutput::Commands, 1},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.size);
        QImage picture(1200, 100, QImage::Format_RGB32);
        QPainter painter(&picture);
        const Symbol symbol{
            .widths = widths, .x = 10, .y = 5, .textSize = 8, .height = 20, .size = row.size, .device = row.device};
        EXPECT_EQ(barcodes::measurecode(symbol), row.module * count);
        EXPECT_EQ(barcodes::drawcode(painter, symbol), row.module * count);
    }
}

TEST_F(BarcodeSymbol, BarsAndTextShareTheHeight) {
    const QByteArray widths = widthsOf(QStringLiteral("Code 39"), QStringLiteral("AB12"));
    for (const bool readable : {true, false}) {
        SCOPED_TRACE(readable);
        QImage picture(400, 100, QImage::Format_RGB32);
        picture.fill(Qt::white);
        QPainter painter(&picture);
        // Bottom at 10 + 20 x 2.8346 = 66; bars down to 66 - 10 = 56, text on the baseline 66.
        const int width = barcodes::drawcode(painter, {.widths = widths,
                                                       .x = 10,
                                                       .y = 10,
                                                       .textSize = 10,
                                                       .height = 20,
                                                       .readable = readable,
                                                       .symbology = QStringLiteral("Code 39"),
                                                       .size = 100});
        painter.end();
        // The symbol starts at x = 10 with its light quiet zone, so the scan along row 30 looks
        // for the first dark column, and the checks below follow that one bar downwards.
        int column = 10;
        while (column < 10 + width && !dark(picture, column, 30)) ++column;  // the first bar
        EXPECT_TRUE(dark(picture, column, 10));
        EXPECT_TRUE(dark(picture, column, 55));
        EXPECT_FALSE(dark(picture, column, 57));
        bool text = false;
        // Rows 57 to 66 lie below the bars, so a dark pixel there can come from the text alone.
        for (int x = 10; x < 10 + width; ++x)
            for (int y = 57; y <= 66; ++y) text = text || dark(picture, x, y);
        EXPECT_EQ(text, readable);
    }
}

TEST_F(BarcodeSymbol, ReadableTextShowsOnlyTheData) {
    struct Case {
        const char* symbology;
        const char* data;
        const char* shown;
    } cases[] = {
        {"Code 39", "ABC-12", "ABC-12"},  // no quiet-zone bytes of the bar font
        {"ITF", "123456", "1234565"},     // the check digit, no "?" between the digits
        {"ITF NC", "1234", "1234"},
        {"EAN 128", "(01)09501101530003", "(01)09501101530003"},
        {"Code 128", "(01)12345", "<01>12345"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.symbology);
        const QString symbology = QString::fromLatin1(row.symbology);
        const QByteArray code = barcodes::makecode(symbology, QString::fromLatin1(row.data), 100, 20, 0, 1);
        // The readable text is the part after the last carriage return; the bar line that
        // modules() reads is the one before the first.
        EXPECT_EQ(barcodes::plainReadableText(symbology, code.split('\r').last()), QString::fromLatin1(row.shown));
    }
    // Separator characters of two application identifiers never show.
    EXPECT_EQ(barcodes::plainReadableText(QStringLiteral("EAN 128"), ";;;>10<AB\x86>21<9"),
              QStringLiteral("(10)AB(21)9"));
    EXPECT_EQ(barcodes::btrim(QStringLiteral(";:>01<12;3")), QStringLiteral("<01>123"));
}

TEST_F(BarcodeSymbol, DrawnSymbolsReadBack) {
    struct Case {
        const char* symbology;
        const char* data;
        // What the readers must report, check digit included. For EAN 13 the digits of
        // 501234567890 weighted 1 and 3 in turn sum to 90, so the check digit is 0; the ISBN row
        // gains 978 in front and 7 at the end.
        QByteArray read;
        bool zbar;
        bool zxing;
    } cases[] = {
        {"EAN 13", "501234567890", "5012345678900", true, true},
        {"EAN 8", "1234567", "12345670", true, true},
        {"UPCa", "01234567890", "012345678905", true, true},
        {"ISBN", "030640615", "9780306406157", true, true},
        {"Code 39", "ABC-12", "ABC-12", true, true},
        {"Code 128", "Ambrel 42", "Ambrel 42", true, true},
        {"ITF", "123456", "01234565", true, true},  // seven digits with the check: a leading 0 makes pairs
        {"ITF NC", "123456", "123456", true, true},
        {"EAN 128", "(01)09501101530003", "0109501101530003", true, true},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.symbology);
        const QString symbology = QString::fromLatin1(row.symbology);
        QImage picture(700, 160, QImage::Format_RGB32);
        picture.fill(Qt::white);
        QPainter painter(&picture);
        barcodes::drawcode(painter, {.widths = widthsOf(symbology, QString::fromLatin1(row.data)),
                                     .x = 40,
                                     .y = 20,
                                     .textSize = 12,
                                     .height = 40,
                                     .symbology = symbology,
                                     .size = 100});
        painter.end();
        const QString file = savePicture(picture, QStringLiteral("symbol-%1.png").arg(symbology).replace(u' ', u'_'));
        QString error;
        if (row.zbar) {
            const auto found = barcodes::testing::readWithZbar(file, &error);
            ASSERT_TRUE(error.isEmpty()) << error.toStdString();
            // Exactly one symbol is required before first() is used, so a stray second reading in
            // the bars fails as well.
            ASSERT_EQ(found.size(), 1);
            EXPECT_EQ(found.first().data, row.read);
        }
        if (row.zxing) {
            const auto found = barcodes::testing::readWithZxing(file, &error);
            ASSERT_TRUE(error.isEmpty()) << error.toStdString();
            ASSERT_EQ(found.size(), 1);
            EXPECT_EQ(found.first().data, row.read);
        }
    }
}

TEST_F(BarcodeSymbol, CodeLengthAndIsbnForm) {
    struct Case {
        const char* code;
        int n;
        const char* result;
    } lengths[] = {{"42", 5, "00042"}, {"1234567", 5, "34567"}, {"12345", 5, "12345"}, {"12", 0, ""}, {"ab", -1, ""}};
    // Short codes get zeros on the left, long ones keep their last n characters, and n of 0 or
    // less gives an empty text.
    for (const Case& row : lengths) {
        EXPECT_EQ(barcodes::setlen(QString::fromLatin1(row.code), row.n), QString::fromLatin1(row.result)) << row.code;
    }
    // The nine digits after the three-digit prefix are weighted 10 down to 2, and the check is 11
    // minus the sum modulo 11. For 030640615 the sum is 130, the remainder 9 and the check 2; a
    // check of 10 is written as X. In "9780306" the digits 0306 give 69, remainder 3 and check 8.
    struct Isbn {
        const char* code;
        const char* result;
    } isbns[] = {
        {"9780306406157", "0306406152"},
        {"9780807281930", "080728193X"},  // remainder 1: check 10
        {"9780000000019", "0000000019"},
        {"9780000000310", "0000000310"},  // remainder 0: check 11 gives "0"
        {"0000000000000", "0000000000"},
        {"978030640615", "0306406152"},  // the EAN check digit is never read
        {"9780306", "03068"},            // missing positions count 0
    };
    for (const Isbn& row : isbns)
        EXPECT_EQ(barcodes::isbncheck(QString::fromLatin1(row.code)), QString::fromLatin1(row.result));
}

TEST_F(BarcodeSymbol, UpgradeExportConvertsIsbnsThroughTheEngine) {
    // Without an encoder updateisbns returns its input unchanged. The hook is shared, so the test
    // clears it before this check and again at the end to leave nothing for later tests.
    databaseutils::setMakecode({});
    EXPECT_EQ(databaseutils::updateisbns(QStringLiteral("0306406152")), QStringLiteral("0306406152"));
    parselabels::installLabelEngine();
    EXPECT_EQ(databaseutils::updateisbns(QStringLiteral("0306406152")), QStringLiteral("9780306406157"));
    // The old check character X is dropped: 978 and 080442957 give the weighted sum 117 and so the
    // new check digit 3.
    EXPECT_EQ(databaseutils::updateisbns(QStringLiteral("080442957X")), QStringLiteral("9780804429573"));
    databaseutils::setMakecode({});
}

}  // namespace
}  // namespace ambrel::testing
