// Every symbology's bar pattern, as the program gets it through the loaded plug-in, turned into
// widths and drawn, must be read back to the same data by two independent readers.

#include "app/PluginLoader.h"
#include "plugin/ExternalReaders.h"
#include "plugin/WidthRenderer.h"
#include "plugin/binding/Labelcodes.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace ambrel::barcodes {
namespace {

using namespace ambrel::labelcodes;
using testing::Decoded;

using BarcodeMethod = QByteArray (*)(const QByteArray&, int, int, int, int);

struct Expected {
    const char* symbology;  // the reader's name for it; nullptr when the reader cannot read it
    QByteArray data;
    const char* note = nullptr;  // why the reader cannot read it, or reads less than is there
};

struct Row {
    const char* name;
    BarcodeMethod method;
    QByteArray data;
    Expected zbar;
    Expected zxing;
    int module = 2;  // pixels per unit
};

const QByteArray kGs = QByteArray(1, '\x1d');

// zbar reports UPC-A with -Supca.enable; it keeps Codabar's start and stop letters, which ZXing
// strips.
const Row kRows[] = {
    {"EAN-13", &Barcode_EAN13, "501234567890", {"EAN-13", "5012345678900"}, {"EAN-13", "5012345678900"}},
    {"EAN-13 at one pixel a unit",
     &Barcode_EAN13,
     "978030640615",
     {"EAN-13", "9780306406157"},
     {"EAN-13", "9780306406157"},
     1},
    {"EAN-13 at four pixels a unit",
     &Barcode_EAN13,
     "400638133393",
     {"EAN-13", "4006381333931"},
     {"EAN-13", "4006381333931"},
     4},
    {"EAN-8", &Barcode_EAN8, "9638507", {"EAN-8", "96385074"}, {"EAN-8", "96385074"}},
    {"UPC-A", &Barcode_UPCa, "03600029145", {"UPC-A", "036000291452"}, {"UPC-A", "036000291452"}},
    {"ISBN", &Barcode_ISBN, "0306406152", {"EAN-13", "9780306406157"}, {"EAN-13", "9780306406157"}},
    {"ISSN", &Barcode_ISSN, "0317847", {"EAN-13", "9770317847001"}, {"EAN-13", "9770317847001"}},
    {"ISMN", &Barcode_ISMN, "023456789", {"EAN-13", "9790234567899"}, {"EAN-13", "9790234567899"}},
    {"ITF, odd data with check", &Barcode_ITF, "12345", {"I2/5", "123457"}, {"ITF", "123457"}},
    {"ITF, even data with check", &Barcode_ITF, "123456", {"I2/5", "01234565"}, {"ITF", "01234565"}},
    {"ITF without check", &Barcode_ITFNoCheck, "12345", {"I2/5", "012345"}, {"ITF", "012345"}},
    {"Code 39", &Barcode_Code39, "CODE 39-AB", {"CODE-39", "CODE 39-AB"}, {"Code39", "CODE 39-AB"}},
    {"Code 39 symbols", &Barcode_Code39, "$/+%.90", {"CODE-39", "$/+%.90"}, {"Code39", "$/+%.90"}},
    {"Code 93", &Barcode_Code93, "CODE93 TEST-42", {"CODE-93", "CODE93 TEST-42"}, {"Code93", "CODE93 TEST-42"}},
    {"Code 93 with both check weights wrapping",
     &Barcode_Code93,
     "ABCDEFGHIJKLMNOPQRSTUVWXY",
     {"CODE-93", "ABCDEFGHIJKLMNOPQRSTUVWXY"},
     {"Code93", "ABCDEFGHIJKLMNOPQRSTUVWXY"}},
    {"Code 128 set B", &Barcode_Code128, "Ambrel-42x!", {"CODE-128", "Ambrel-42x!"}, {"Code128", "Ambrel-42x!"}},
    {"Code 128 set C", &Barcode_Code128, "123456", {"CODE-128", "123456"}, {"Code128", "123456"}},
    {"Code 128 C then B", &Barcode_Code128, "1234567", {"CODE-128", "1234567"}, {"Code128", "1234567"}},
    {"Code 128 switching sets",
     &Barcode_Code128,
     "AB1234CD56789ef",
     {"CODE-128", "AB1234CD56789ef"},
     {"Code128", "AB1234CD56789ef"}},
    {"Code 128 digit pair 95", &Barcode_Code128, "12959506", {"CODE-128", "12959506"}, {"Code128", "12959506"}},
    {"Code 128 control in set A", &Barcode_Code128, "A\\tB\\r", {"CODE-128", "A\tB\r"}, {"Code128", "A\tB\r"}},
    {"Code 128 FNC4",
     &Barcode_Code128,
     "A\\4B",
     {"CODE-128", "AB", "zbar reads the symbol but drops FNC4 instead of shifting the next character"},
     {"Code128", "A\xc2"}},
    {"EAN-128",
     &Barcode_EAN128,
     "(01)09501101530003(10)AB12(21)XY",
     {"CODE-128",
      "0109501101530003"
      "10AB12" +
          kGs + "21XY"},
     {"Code128",
      "0109501101530003"
      "10AB12" +
          kGs + "21XY"}},
    {"EAN-128 all digits",
     &Barcode_EAN128,
     "(01)09501101530003",
     {"CODE-128", "0109501101530003"},
     {"Code128", "0109501101530003"}},
    {"EAN-128 odd field before another",
     &Barcode_EAN128,
     "(10)123(21)4",
     {"CODE-128", "10123" + kGs + "214"},
     {"Code128", "10123" + kGs + "214"}},
    {"Codabar", &Barcode_Codabar, "A12345B", {"Codabar", "A12345B"}, {"Codabar", "12345"}},
    {"Codabar symbols", &Barcode_Codabar, "C-$:/.+D", {"Codabar", "C-$:/.+D"}, {"Codabar", "-$:/.+"}},
    {"library Codabar",
     &Barcode_DYNIXCodabar,
     "1234567890123",
     {"Codabar", "A12345678901237B"},
     {"Codabar", "12345678901237"}},
};

class ReadBack : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        const auto status = app::PluginLoader::instance().load(QCoreApplication::applicationDirPath());
        ASSERT_TRUE(status.ok()) << status.reason().toStdString();
    }

    QTemporaryDir folder_;
};

void expectRead(const QList<Decoded>& found, const QString& error, const Expected& expected) {
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    if (expected.symbology == nullptr) return;
    ASSERT_EQ(found.size(), 1) << "read " << found.size() << " symbols";
    EXPECT_EQ(found.first().symbology.toStdString(), expected.symbology);
    EXPECT_EQ(found.first().data.toHex(' ').toStdString(), expected.data.toHex(' ').toStdString())
        << found.first().data.toStdString();
}

TEST_F(ReadBack, EverySymbologyIsReadByZbarAndZxing) {
    int index = 0;
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.name);
        const QByteArray widths = CreateWidthString(row.method(row.data, 100, 26, 0, 1));
        ASSERT_FALSE(widths.isEmpty());
        const QString picture = folder_.filePath(QStringLiteral("symbol%1.png").arg(index++));
        ASSERT_TRUE(WidthRenderer::image(widths, {.module = row.module, .height = 80, .margin = 20}).save(picture));
        QString error;
        const QList<Decoded> zbar = testing::readWithZbar(picture, &error);
        expectRead(zbar, error, row.zbar);
        error.clear();
        const QList<Decoded> zxing = testing::readWithZxing(picture, &error);
        expectRead(zxing, error, row.zxing);
    }
}

// GS1-128 is marked as such, not as plain Code 128 data.
TEST_F(ReadBack, Ean128CarriesTheGs1Mark) {
    const QString picture = folder_.filePath(QStringLiteral("gs1.png"));
    const QByteArray widths = CreateWidthString(Barcode_EAN128("(01)09501101530003(10)AB12", 100, 26, 0, 1));
    ASSERT_TRUE(WidthRenderer::image(widths, {}).save(picture));
    QString error;
    const QList<Decoded> zbar = testing::readWithZbar(picture, &error);
    ASSERT_EQ(zbar.size(), 1) << error.toStdString();
    EXPECT_EQ(zbar.first().modifiers, QStringLiteral("GS1"));
    const QList<Decoded> zxing = testing::readWithZxing(picture, &error);
    ASSERT_EQ(zxing.size(), 1) << error.toStdString();
    EXPECT_EQ(zxing.first().modifiers, QStringLiteral("]C1"));
}

}  // namespace
}  // namespace ambrel::barcodes
