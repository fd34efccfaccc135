/*
 * Turns a symbology number into a call of the barcode library. A constant table holds one row per
 * symbology with the library's code and the check, ratio and variation settings; the enum value
 * itself is the index into it, so table and enum must keep the same order. barcode fetches the
 * row, joins its fixed settings to the caller's height, size and text flag, and returns what
 * SymbolLibrary::encode gives for them. Nothing is kept between calls.
 */
#include "plugin/BarcodeMethods.h"

#include "plugin/SymbolLibrary.h"

namespace ambrel::barcodes {

namespace {

// In the order of the plug-in's method table.
constexpr BarcodeMethod kMethods[] = {
    {.symbology = Symbology::Ean13, .name = "EAN13", .code = 0},
    {.symbology = Symbology::Ean8, .name = "EAN8", .code = 3},
    {.symbology = Symbology::Itf, .name = "ITF", .code = 4},
    // Code 39's wide elements are five units (2.5 : 1), not the one-unit characters of ratio 2.
    {.symbology = Symbology::Code39, .name = "Code39", .code = 6, .check = false, .ratio = 2},
    {.symbology = Symbology::Code128, .name = "Code128", .code = 5},
    {.symbology = Symbology::Isbn, .name = "ISBN", .code = 1},
    {.symbology = Symbology::Code93, .name = "Code93", .code = 28},
    {.symbology = Symbology::RoyalMail, .name = "RoyalMail", .code = 30},
    {.symbology = Symbology::Postnet, .name = "Postnet", .code = 31},
    {.symbology = Symbology::Kix, .name = "KIX", .code = 30, .variation = 1},
    // The library's own number for UPC-A: eleven digits behind a 0 of an EAN-13 symbol.
    {.symbology = Symbology::UpcA, .name = "UPCa", .code = 10},
    // Codabar with a check is the library-system form.
    {.symbology = Symbology::LibraryCodabar, .name = "DYNIXCodabar", .code = 8},
    {.symbology = Symbology::Issn, .name = "ISSN", .code = 2},
    {.symbology = Symbology::Ismn, .name = "ISMN", .code = 1, .variation = 2},
    {.symbology = Symbology::Codabar, .name = "Codabar", .code = 8, .check = false},
    {.symbology = Symbology::Plessey, .name = "Plessey", .code = 20},
    {.symbology = Symbology::ItfNoCheck, .name = "ITFNoCheck", .code = 4, .check = false},
    {.symbology = Symbology::Ean128, .name = "EAN128", .code = 7},
};

// Evaluated while compiling, so a row moved or inserted out of enum order stops the build instead
// of encoding another symbology: UpcA, for one, has to stay at index 10.
constexpr bool inSymbologyOrder() {
    for (std::size_t i = 0; i < std::size(kMethods); ++i) {
        if (kMethods[i].symbology != Symbology(i)) return false;
    }
    return true;
}
static_assert(inSymbologyOrder(), "a method's row is found by its symbology's number");

}  // namespace

std::span<const BarcodeMethod> BarcodeMethods::all() { return kMethods; }

// A value outside the table gets row 0, EAN13; a negative one becomes a huge unsigned index and
// goes the same way.
const BarcodeMethod& BarcodeMethods::method(Symbology symbology) {
    const auto index = static_cast<std::size_t>(symbology);
    return index < std::size(kMethods) ? kMethods[index] : kMethods[0];
}

QByteArray BarcodeMethods::barcode(Symbology symbology, const QByteArray& data, int size, int height, int bwrs,
                                   int hu) {
    Q_UNUSED(bwrs);
    // Rows may share a library code: 30 serves both RoyalMail and KIX, which only the variation, 0
    // or 1, tells apart.
    const BarcodeMethod& row = method(symbology);
    return SymbolLibrary::encode(row.code, data,
                                 {
                                     .height = height,
                                     .size = size,
                                     .human = hu == 1,
                                     .check = row.check,
                                     .ratio = row.ratio,
                                     .variation = row.variation,
                                 });
}

}  // namespace ambrel::barcodes
