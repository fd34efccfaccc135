// Every symbology's bar pattern, as the program gets it through the loaded plug-in (its methods,
// or its barcode library), turned into widths and drawn, must be read back to the same data by two
// independent readers.

#include "plugin/ExternalReaders.h"
#include "plugin/WidthRenderer.h"
#include "plugin/binding/Labelcodes.h"
#include "plugin/binding/PluginLoader.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace ambrel::barcodes {
namespace {

using namespace ambrel::labelcodes;
using testing::Decoded;

using BarcodeMethod = QByteArray (*)(const QByteArray&, int, int, int, int);

// What one reader must return for a picture. expectRead takes it in three ways: a null symbology
// ends the check after the error text, a null addOnSymbology asks for exactly one symbol, and a
// set one asks for exactly two.
struct Expected {
    const char* symbology;  // the reader's name for it; nullptr when the reader cannot read it
    // Includes what the encoder adds. For CODE 39 with modulo 43 the character values 12, 24, 13,
    // 14, 38, 3 and 9 add up to 113, which leaves 27, the letter R, so both readers return CODE
    // 39R. For EAN-13, 501234567890 has the weighted sum 90 and therefore the check digit 0.
    QByteArray data;
    const char* note = nullptr;            // why the reader cannot read it, or reads less than is there
    // zbar returns the add-on as a second symbol, while ZXing appends it to the main data, so for
    // the same picture this is set for one reader and null for the other.
    const char* addOnSymbology = nullptr;  // an EAN/UPC add-on read as a symbol of its own
    QByteArray addOn = {};
};

struct SymbolRow {
    const char* name;
    // kRows is filled during static initialisation, before SetUpTestSuite loads the plug-in, so it
    // stores only addresses; the calls come later, in the test body.
    BarcodeMethod method;  // nullptr: the library's symbol below
    QByteArray data;
    Expected zbar;
    Expected zxing;
    // Scales the picture only: the encoder gets the same arguments whatever is set here, so the
    // rows with 1 and 4 check that the readers cope with other scales.
    int module = 2;  // pixels per unit
    // Read only when method is null. Its code chooses the symbology; variation, addOn and check
    // choose the form.
    LibrarySymbol library = {};
};

// Group separator, which both readers return where a variable-length field is followed by another:
// (10)123(21)4 reads as 10123, this byte, 214. The last field has none after it, nor has the fixed
// (01) field before (422). It must stay above kRows: objects of one source file are initialised in
// the order of their definitions, and rows there join this value into their data.
const QByteArray kGs = QByteArray(1, '\x1d');

// zbar reports UPC-A with -Supca.enable; it keeps Codabar's start and stop letters, which ZXing
// strips.
const SymbolRow kRows[] = {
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
    // 152 symbol characters, each tab between two set switches: the check weights start again
    // after 102, and the plan outgrows the room kept for label data.
    {"Code 128 past 102 symbol characters",
     &Barcode_Code128,
     QByteArray("a\tb").repeated(30),
     {"CODE-128", QByteArray("a\tb").repeated(30)},
     {"Code128", QByteArray("a\tb").repeated(30)}},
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
    // Application identifiers of two, three and four digits, fixed and variable, alone and followed
    // by another field: every digit is there.
    {"GS1 two-digit fixed AI", &Barcode_EAN128, "(11)991231", {"CODE-128", "11991231"}, {"Code128", "11991231"}},
    {"GS1 two-digit variable AI before another",
     &Barcode_EAN128,
     "(10)ABC123(21)7",
     {"CODE-128", "10ABC123" + kGs + "217"},
     {"Code128", "10ABC123" + kGs + "217"}},
    {"GS1 three-digit fixed AI", &Barcode_EAN128, "(422)826", {"CODE-128", "422826"}, {"Code128", "422826"}},
    {"GS1 three-digit variable AI", &Barcode_EAN128, "(421)123", {"CODE-128", "421123"}, {"Code128", "421123"}},
    {"GS1 three-digit AI after a GTIN",
     &Barcode_EAN128,
     "(01)09501101530003(422)826",
     {"CODE-128", "0109501101530003422826"},
     {"Code128", "0109501101530003422826"}},
    {"GS1 three-digit variable AI before another",
     &Barcode_EAN128,
     "(421)8261234(10)X1",
     {"CODE-128", "4218261234" + kGs + "10X1"},
     {"Code128", "4218261234" + kGs + "10X1"}},
    {"GS1 four-digit fixed AI", &Barcode_EAN128, "(8005)123456", {"CODE-128", "8005123456"}, {"Code128", "8005123456"}},
    {"GS1 four-digit fixed AI before another",
     &Barcode_EAN128,
     "(7003)1012311230(10)A",
     {"CODE-128", "7003101231123010A"},
     {"Code128", "7003101231123010A"}},
    {"GS1 four-digit variable AI before another",
     &Barcode_EAN128,
     "(8020)1234AB(21)5",
     {"CODE-128", "80201234AB" + kGs + "215"},
     {"Code128", "80201234AB" + kGs + "215"}},
    {"GS1 parenthesis between digits", &Barcode_EAN128, "(1)2", {"CODE-128", "12"}, {"Code128", "12"}},
    {"GS1 parenthesis inside a number", &Barcode_EAN128, "12(3)4", {"CODE-128", "1234"}, {"Code128", "1234"}},
    {"Code 128 control character",
     &Barcode_Code128,
     "A\\d001B",
     {"CODE-128",
      "A\x01"
      "B"},
     {"Code128",
      "A\x01"
      "B"}},
    {"Codabar", &Barcode_Codabar, "A12345B", {"Codabar", "A12345B"}, {"Codabar", "12345"}},
    {"Codabar symbols", &Barcode_Codabar, "C-$:/.+D", {"Codabar", "C-$:/.+D"}, {"Codabar", "-$:/.+"}},
    {"library Codabar",
     &Barcode_DYNIXCodabar,
     "1234567890123",
     {"Codabar", "A12345678901237B"},
     {"Codabar", "12345678901237"}},
    // The barcode library through the plug-in's entry. ZXing reads an add-on after a blank.
    {"UPC-E", nullptr, "123456", {"UPC-E", "01234565"}, {"UPC-E", "01234565"}, 2, {.code = 11}},
    {"UPC-E of a UPC-A number", nullptr, "04210000526", {"UPC-E", "04252614"}, {"UPC-E", "04252614"}, 2, {.code = 11}},
    {"EAN-13 with two-digit add-on",
     nullptr,
     "501234567890",
     {"EAN-13", "5012345678900", nullptr, "EAN-2", "12"},
     {"EAN-13", "5012345678900 12"},
     2,
     {.code = 0, .addOn = "12"}},
    {"UPC-A with five-digit add-on",
     nullptr,
     "03600029145",
     {"UPC-A", "036000291452", nullptr, "EAN-5", "12345"},
     {"UPC-A", "036000291452 12345"},
     2,
     {.code = 10, .addOn = "12345"}},
    {"UPC-E with two-digit add-on",
     nullptr,
     "123456",
     {"UPC-E", "01234565", nullptr, "EAN-2", "99"},
     {"UPC-E", "01234565 99"},
     2,
     {.code = 11, .addOn = "99"}},
    {"ITF-14", nullptr, "1540014128876", {"I2/5", "15400141288763"}, {"ITF", "15400141288763"}, 2, {.code = 14}},
    // The readers are not told of the check character: they return it with the data.
    {"Code 39 with modulo 43", nullptr, "CODE 39", {"CODE-39", "CODE 39R"}, {"Code39", "CODE 39R"}, 2, {.code = 6}},
    // 012345676 in base 32.
    {"code 32 as Code 39",
     nullptr,
     "01234567",
     {"CODE-39", "0CSSBD"},
     {"Code39", "0CSSBD"},
     2,
     {.code = 6, .variation = 3}},
    {"HIBC Code 39",
     nullptr,
     "A123BJC5D6E71",
     {"CODE-39", "+A123BJC5D6E71G"},
     {"Code39", "+A123BJC5D6E71G"},
     2,
     {.code = 6, .variation = 5}},
    {"Code 39 in 1- and 2-module elements",
     nullptr,
     "CODE-39",
     {"CODE-39", "CODE-39"},
     {"Code39", "CODE-39"},
     2,
     {.code = 6, .variation = 9, .check = false}},
};

class ReadBack : public ::testing::Test {
protected:
    // Runs once, before the first test of the suite, because the barcode calls in the tests go
    // through the loaded plug-in. applicationDirPath needs a QCoreApplication object, so one must
    // exist by then.
    static void SetUpTestSuite() {
        const auto status = labelcodes::PluginLoader::instance().load(QCoreApplication::applicationDirPath());
        ASSERT_TRUE(status.ok()) << status.reason().toStdString();
    }

    // Each test gets a new folder, removed with its pictures when the test object is destroyed, so
    // file names need to differ only within one test.
    QTemporaryDir folder_;
};

// Compares the data as spaced hexadecimal so that control characters, such as a tab or the group
// separator, show in a failure; the plain text is added after it. symbology must not be null,
// because it is compared as a string.
void expectSymbol(const Decoded& found, const char* symbology, const QByteArray& data) {
    EXPECT_EQ(found.symbology.toStdString(), symbology);
    EXPECT_EQ(found.data.toHex(' ').toStdString(), data.toHex(' ').toStdString()) << found.data.toStdString();
}

// Takes the list by value because it may swap the two entries. An ASSERT in here leaves only this
// function, so after a failed reading the caller goes on with the next reader and the next row.
void expectRead(QList<Decoded> found, const QString& error, const Expected& expected) {
    // Comes before the null check: a reader that is not expected to read the symbol must still run
    // without an error.
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    if (expected.symbology == nullptr) return;
    if (expected.addOnSymbology == nullptr) {
        ASSERT_EQ(found.size(), 1) << "read " << found.size() << " symbols";
        expectSymbol(found.first(), expected.symbology, expected.data);
        return;
    }
    ASSERT_EQ(found.size(), 2) << "read " << found.size() << " symbols";
    // A reader may list the main symbol and its add-on in either order; the main one is brought to
    // the front before the comparison.
    if (found.first().symbology == QLatin1String(expected.addOnSymbology)) found.swapItemsAt(0, 1);
    expectSymbol(found[0], expected.symbology, expected.data);
    expectSymbol(found[1], expected.addOnSymbology, expected.addOn);
}

// Takes each row through the whole path: bar font text, widths, a picture file, then both readers
// on that same file. The helpers report failures at their own lines, so the trace is what names
// the row.
TEST_F(ReadBack, EverySymbologyIsReadByZbarAndZxing) {
    int index = 0;
    for (const SymbolRow& row : kRows) {
        SCOPED_TRACE(row.name);
        const QByteArray barFont =
            row.method != nullptr ? row.method(row.data, 100, 26, 0, 1) : LibraryBarcode(row.data, row.library);
        const QByteArray widths = CreateWidthString(barFont);
        // This ASSERT stands in the test body, so unlike those in expectRead it ends the loop, and
        // the rows after it are not tried.
        ASSERT_FALSE(widths.isEmpty());
        // The counter gives each row a file of its own, so no reader is handed the picture of an
        // earlier row.
        const QString picture = folder_.filePath(QStringLiteral("symbol%1.png").arg(index++));
        ASSERT_TRUE(WidthRenderer::image(widths, {.module = row.module, .height = 80, .margin = 20}).save(picture));
        QString error;
        const QList<Decoded> zbar = testing::readWithZbar(picture, &error);
        expectRead(zbar, error, row.zbar);
        // Both readers share this string and expectRead fails on any text in it, so what zbar left
        // must not count against ZXing.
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
    // The mark is not part of the data the readers return, so the table above cannot show whether
    // it is there. It comes back in modifiers, from ZXing as the symbology identifier ]C1, which
    // stands for Code 128 with FNC1 in first position.
    EXPECT_EQ(zbar.first().modifiers, QStringLiteral("GS1"));
    const QList<Decoded> zxing = testing::readWithZxing(picture, &error);
    ASSERT_EQ(zxing.size(), 1) << error.toStdString();
    EXPECT_EQ(zxing.first().modifiers, QStringLiteral("]C1"));
}

}  // namespace
}  // namespace ambrel::barcodes
