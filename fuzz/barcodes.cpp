// The barcode methods of the plug-in, the library behind them and its width conversion, called
// through the program's binding as the label engine calls them: any data and any numbers give a bar-font string
// without a fault, and its width string keeps its length and gives every element of the bar line
// a width.
#include "FuzzSupport.h"

#include "plugin/binding/Labelcodes.h"

#include <array>
#include <limits>

using namespace ambrel;

namespace {

using Method = QByteArray (*)(const QByteArray&, int, int, int, int);

// The position is the number an input's first byte selects, so reordering or adding methods
// changes what saved inputs reach.
constexpr std::array<Method, 18> kMethods = {
    labelcodes::Barcode_EAN13,   labelcodes::Barcode_EAN8,       labelcodes::Barcode_ITF,
    labelcodes::Barcode_Code39,  labelcodes::Barcode_Code128,    labelcodes::Barcode_ISBN,
    labelcodes::Barcode_Code93,  labelcodes::Barcode_RoyalMail,  labelcodes::Barcode_Postnet,
    labelcodes::Barcode_KIX,     labelcodes::Barcode_UPCa,       labelcodes::Barcode_DYNIXCodabar,
    labelcodes::Barcode_ISSN,    labelcodes::Barcode_ISMN,       labelcodes::Barcode_Codabar,
    labelcodes::Barcode_Plessey, labelcodes::Barcode_ITFNoCheck, labelcodes::Barcode_EAN128,
};

// Numbers around the limits the methods clamp to, and the extremes.
constexpr std::array<int, 16> kNumbers = {0,
                                          1,
                                          2,
                                          11,
                                          12,
                                          26,
                                          100,
                                          199,
                                          200,
                                          201,
                                          400,
                                          401,
                                          -1,
                                          -400,
                                          std::numeric_limits<int>::min(),
                                          std::numeric_limits<int>::max()};

// The byte is taken modulo 16: 31 gives index 15, the largest int. The cast keeps a byte above 127
// from becoming a negative index, and a byte past the end gives 0.
int number(const QByteArray& input, qsizetype at) {
    return at < input.size() ? kNumbers[static_cast<unsigned char>(input[at]) % kNumbers.size()] : 0;
}

// The conversion is expected to stop at the first zero byte, so only the part before it counts:
// "AB", a zero and "C" must give two widths. The lengths are compared first, which keeps the
// indexing of both strings in step.
void checkWidths(const QByteArray& barcode) {
    const QByteArray widths = labelcodes::CreateWidthString(barcode);
    const qsizetype end = barcode.indexOf('\0');
    const QByteArray taken = end < 0 ? barcode : barcode.left(end);
    fuzzing::check(widths.size() == taken.size(), "the width string is as long as its input");
    const qsizetype lineEnd = taken.indexOf('\r');
    for (qsizetype i = 0; i < widths.size(); ++i) {
        const auto width = static_cast<unsigned char>(widths[i]);
        // Without a carriage return the whole string is the bar line. In "ab\rcd" the first two
        // bytes must be widths, and the other three, the return included, must come back
        // unchanged.
        if (lineEnd < 0 || i < lineEnd) {
            // The byte is unsigned, so the upper range is 251 to 255; zero fails.
            fuzzing::check((width >= 1 && width <= 5) || width >= 251 || width == 111,
                           "every element of the bar line has a width");
        } else {
            fuzzing::check(widths[i] == taken[i], "the lines after the bar line are copied");
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // registerPlugin() returns nothing, so the comma supplies the value for the static, whose
    // initialiser runs once, before the first method is called.
    static const bool registered = (fuzzing::registerPlugin(), true);
    (void)registered;
    const QByteArray input = fuzzing::bytes(data, size);
    // The choice below reads the first byte, so there must be one.
    if (input.isEmpty()) return 0;
    // There are 22 choices: 0 to 17 are the methods and 18 to 21 the four other paths. A first
    // byte of 40 gives 18, the width conversion alone.
    const unsigned choice = static_cast<unsigned char>(input[0]) % (kMethods.size() + 4);
    // Bytes 1 to 4 pick the numbers, so the data starts at byte 5; a shorter input leaves it
    // empty.
    const QByteArray text = input.mid(5);
    if (choice < kMethods.size()) {
        const QByteArray barcode =
            kMethods[choice](text, number(input, 1), number(input, 2), number(input, 3), number(input, 4));
        checkWidths(barcode);
    } else if (choice == kMethods.size()) {
        // The raw data goes straight in, so zero bytes and carriage returns can stand anywhere,
        // whatever the methods would produce.
        checkWidths(text);
    } else if (choice == kMethods.size() + 1) {
        (void)labelcodes::EAN128Encode(text);
    } else if (choice == kMethods.size() + 2) {
        (void)labelcodes::PCXEncode(text, number(input, 1));
    } else {
        // The library behind the methods: any symbology number and variant, the add-on and the
        // character set taken from the data's first bytes.
        const auto byte = [&text](qsizetype at) { return at < text.size() ? static_cast<unsigned char>(text[at]) : 0; };
        // The third byte of the data is split up: bit 0 is the check flag, bit 1 the character
        // set, bit 2 the last argument of LibrarySize, and the top three bits the add-on's length,
        // 0 to 7. For 0xA3 both flags are set, bit 2 is clear and the add-on is 5 bytes long.
        const labelcodes::LibrarySymbol symbol{.code = byte(0) % 40,
                                               .variation = byte(1) % 16,
                                               .size = number(input, 1),
                                               .height = number(input, 2),
                                               .hu = number(input, 3),
                                               .check = (byte(2) & 1) != 0,
                                               .ratio = number(input, 4),
                                               .addOn = text.mid(3, byte(2) >> 5),
                                               .windows1252 = (byte(2) & 2) != 0};
        // Skips the three setting bytes and the add-on by the same length as above, so with 0xA3
        // the symbol's data starts at byte 8.
        const QByteArray symbolData = text.mid(3 + (byte(2) >> 5));
        checkWidths(labelcodes::LibraryBarcode(symbolData, symbol));
        (void)labelcodes::LibrarySize(symbolData, symbol, byte(1), (byte(2) & 4) != 0);
    }
    return 0;
}
