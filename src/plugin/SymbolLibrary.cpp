/*
 * Maps a symbology number and variant to an encoder, and measures what that encoder produces.
 * Control runs from encode() through form() to a row of the constant table, whose function pointer
 * receives the cleaned data and the clamped options. nominalWidth() calls encode() itself at size
 * 100 and adds up the glyph widths of the first row; sizeFor() scales from that width to the
 * wanted one. Nothing here changes after compilation, so calls need no order or set-up. A new
 * symbology needs a row at the place its number sorts to.
 */
#include "plugin/SymbolLibrary.h"

#include "plugin/BarFont.h"
#include "plugin/BinaryCodeEncoder.h"
#include "plugin/CharacterSets.h"
#include "plugin/CodabarEncoder.h"
#include "plugin/Code11Encoder.h"
#include "plugin/Code128Encoder.h"
#include "plugin/Code39Encoder.h"
#include "plugin/Code93Encoder.h"
#include "plugin/EanEncoder.h"
#include "plugin/FimEncoder.h"
#include "plugin/ItfEncoder.h"
#include "plugin/MsiEncoder.h"
#include "plugin/PharmacodeEncoder.h"
#include "plugin/PlesseyEncoder.h"
#include "plugin/PostalEncoder.h"
#include "plugin/TelepenEncoder.h"
#include "plugin/TwoOfFiveEncoder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace ambrel::barcodes {

namespace {

// An encoder of several forms, as a row's encoder of one.
template <auto encoder, auto form>
QByteArray as(const QByteArray& data, const SymbolOptions& options) {
    // The form is a template argument, so each instance is an ordinary function of data and
    // options, whose address fits the same table field as an encoder without forms.
    return encoder(form, data, options);
}

// These short names serve as template arguments for the table. Binding a reference with auto works
// only while the named encode function has no overloads.
constexpr auto& ean = EanEncoder::encode;
constexpr auto& itf = ItfEncoder::encode;
constexpr auto& code128 = Code128Encoder::encode;
constexpr auto& code39 = Code39Encoder::encode;
constexpr auto& postal = PostalEncoder::encode;
constexpr auto& msi = MsiEncoder::encode;
constexpr auto& twoOfFive = TwoOfFiveEncoder::encode;
constexpr auto& telepen = TelepenEncoder::encode;

// Named because it is used twice: in the table row and in nominalWidth(), which must measure this
// symbology differently. Both have to keep the same number.
constexpr int kPostnet = 31;

// By number, then variant; the first row of a number is its plain form.
constexpr SymbolForm kSymbolForms[] = {
    {.code = 0, .variation = 0, .name = "EAN 13", .encode = &as<ean, EanForm::Ean13>},
    {.code = 0, .variation = 6, .name = "Item Code", .encode = &as<ean, EanForm::ItemCode>},
    {.code = 1, .variation = 0, .name = "ISBN", .encode = &as<ean, EanForm::Isbn>},
    {.code = 1, .variation = 1, .name = "ISBN with header", .encode = &as<ean, EanForm::IsbnHeader>},
    {.code = 1, .variation = 2, .name = "ISMN", .encode = &as<ean, EanForm::Ismn>},
    {.code = 1, .variation = 3, .name = "ISMN with header", .encode = &as<ean, EanForm::IsmnHeader>},
    {.code = 2, .variation = 0, .name = "ISSN", .encode = &as<ean, EanForm::Issn>},
    {.code = 2, .variation = 1, .name = "ISSN with header", .encode = &as<ean, EanForm::IssnHeader>},
    {.code = 3, .variation = 0, .name = "EAN 8", .encode = &as<ean, EanForm::Ean8>},
    {.code = 3, .variation = 1, .name = "WH Smith 8", .encode = &as<ean, EanForm::WhSmith8>},
    {.code = 4, .variation = 0, .name = "ITF", .encode = &as<itf, ItfForm::Plain>},
    {.code = 4, .variation = 1, .name = "ITF with bearer marks", .encode = &as<itf, ItfForm::Bearer>},
    {.code = 4, .variation = 2, .name = "ITF with a leading letter", .encode = &as<itf, ItfForm::Lead>},
    {.code = 5, .variation = 0, .name = "Code 128", .encode = &as<code128, Code128Form::Auto>},
    {.code = 5, .variation = 1, .name = "Code 128 set A", .encode = &as<code128, Code128Form::StartA>},
    {.code = 5, .variation = 2, .name = "Code 128 set B", .encode = &as<code128, Code128Form::ForcedB>},
    {.code = 5, .variation = 3, .name = "Code 128 set C", .encode = &as<code128, Code128Form::ForcedC>},
    {.code = 5, .variation = 4, .name = "Code 128 with check letter", .encode = &as<code128, Code128Form::CheckLetter>},
    {.code = 5, .variation = 5, .name = "JCPenney", .encode = &as<code128, Code128Form::JcPenney>},
    {.code = 6, .variation = 0, .name = "Code 39", .encode = &as<code39, Code39Form::Plain>},
    {.code = 6, .variation = 2, .name = "Code 39 library", .encode = &as<code39, Code39Form::Library>},
    {.code = 6, .variation = 3, .name = "Code 32", .encode = &as<code39, Code39Form::Code32>},
    {.code = 6, .variation = 4, .name = "PZN", .encode = &as<code39, Code39Form::Pzn>},
    {.code = 6, .variation = 5, .name = "HIBC Code 39", .encode = &as<code39, Code39Form::Hibc>},
    {.code = 6, .variation = 6, .name = "Code 39, 13 characters", .encode = &as<code39, Code39Form::Cut13>},
    {.code = 6, .variation = 7, .name = "Code 39, 7 characters", .encode = &as<code39, Code39Form::Cut7>},
    {.code = 6, .variation = 8, .name = "Code 39 with modulo-23 letter", .encode = &as<code39, Code39Form::Personal>},
    {.code = 6, .variation = 9, .name = "Code 39 1:2", .encode = &as<code39, Code39Form::OneTwo>},
    {.code = 6, .variation = 10, .name = "Code 39 in $", .encode = &as<code39, Code39Form::Dollar>},
    {.code = 7, .variation = 0, .name = "EAN 128", .encode = &as<code128, Code128Form::Gs1>},
    {.code = 7, .variation = 10, .name = "EAN 128 (01)", .encode = &as<code128, Code128Form::Gs1Gtin>},
    {.code = 7, .variation = 11, .name = "EAN 128 (00)", .encode = &as<code128, Code128Form::Gs1Sscc>},
    {.code = 7, .variation = 12, .name = "EAN 128 (01) or (00)", .encode = &as<code128, Code128Form::Gs1Leading>},
    {.code = 8, .variation = 0, .name = "Codabar", .encode = &CodabarEncoder::encode},
    {.code = 8, .variation = 1, .name = "Codabar with gap bars", .encode = &CodabarEncoder::encode},
    {.code = 9, .variation = 0, .name = "Small Item EAN", .encode = &as<ean, EanForm::Ean8>},
    {.code = 10, .variation = 0, .name = "UPC-a", .encode = &as<ean, EanForm::UpcA>},
    {.code = 11, .variation = 0, .name = "UPC-e", .encode = &as<ean, EanForm::UpcE>},
    {.code = 12, .variation = 0, .name = "SICK binary code", .encode = &BinaryCodeEncoder::encode},
    {.code = 13, .variation = 0, .name = "M&S BEL", .encode = &as<code128, Code128Form::MsBel>},
    {.code = 14, .variation = 0, .name = "ITF 14", .encode = &as<itf, ItfForm::Itf14>},
    {.code = 15, .variation = 0, .name = "M&S Shoe", .encode = &as<code128, Code128Form::MsShoe>},
    {.code = 16, .variation = 0, .name = "M&S 7", .encode = &as<ean, EanForm::Ean8>},
    {.code = 17, .variation = 0, .name = "Laetus pharmacode", .encode = &PharmacodeEncoder::encode},
    {.code = 19, .variation = 0, .name = "Code 11", .encode = &Code11Encoder::encode},
    {.code = 20, .variation = 0, .name = "Plessey", .encode = &PlesseyEncoder::encode},
    {.code = 21, .variation = 0, .name = "2 of 5", .encode = &as<twoOfFive, TwoOfFiveForm::Industrial>},
    {.code = 21, .variation = 1, .name = "2 of 5 short start", .encode = &as<twoOfFive, TwoOfFiveForm::ShortStart>},
    {.code = 21, .variation = 2, .name = "Matrix 2 of 5", .encode = &as<twoOfFive, TwoOfFiveForm::Matrix>},
    {.code = 23, .variation = 0, .name = "ITF 16", .encode = &as<itf, ItfForm::Itf16>},
    {.code = 24, .variation = 0, .name = "ITF 6", .encode = &as<itf, ItfForm::Itf6>},
    {.code = 25, .variation = 0, .name = "MotherCare", .encode = &as<ean, EanForm::Ean13>},
    {.code = 26, .variation = 0, .name = "Plus", .encode = &as<ean, EanForm::Plus>},
    {.code = 27, .variation = 0, .name = "PIP", .encode = &as<ean, EanForm::Pip>},
    {.code = 28, .variation = 0, .name = "Code 93", .encode = &Code93Encoder::encode},
    {.code = 30, .variation = 0, .name = "Royal Mail", .encode = &as<postal, PostalForm::RoyalMail>},
    {.code = 30, .variation = 1, .name = "KIX", .encode = &as<postal, PostalForm::Kix>},
    {.code = kPostnet, .variation = 0, .name = "Postnet", .encode = &as<postal, PostalForm::Postnet>},
    {.code = 32, .variation = 0, .name = "FIM", .encode = &FimEncoder::encode},
    {.code = 34, .variation = 0, .name = "M&S Top Bottom", .encode = &as<code128, Code128Form::MsTopBottom>},
    {.code = 35, .variation = 0, .name = "MSI", .encode = &as<msi, MsiForm::OneCheck>},
    {.code = 35, .variation = 1, .name = "MSI with two checks", .encode = &as<msi, MsiForm::TwoChecks>},
    {.code = 35, .variation = 2, .name = "Belgium Pharmaceutical", .encode = &as<msi, MsiForm::Pharmaceutical>},
    {.code = 36, .variation = 0, .name = "Telepen", .encode = &as<telepen, TelepenForm::Ascii>},
    {.code = 36, .variation = 1, .name = "Telepen numeric", .encode = &as<telepen, TelepenForm::Numeric>},
    {.code = 36, .variation = 2, .name = "Limerick Check Digit", .encode = &as<telepen, TelepenForm::NumericLimerick>},
    {.code = 36, .variation = 3, .name = "Telepen with modulo 11", .encode = &as<telepen, TelepenForm::AsciiModulo11>},
};

constexpr std::size_t kFormCount = std::size(kSymbolForms);

// Compares only the numbers, and equal neighbours pass. That the plain form stands first among the
// rows of a number is not checked here, so it has to be kept by hand.
constexpr bool sortedByNumber() {
    for (std::size_t i = 1; i < kFormCount; ++i) {
        if (kSymbolForms[i].code < kSymbolForms[i - 1].code) return false;
    }
    return true;
}
// form() stops at the first row with another number, so a row placed apart from its group would
// never be found. The index below also takes its length from the last row, which must therefore
// hold the highest number.
static_assert(sortedByNumber(), "the rows of a number follow each other");

// The first row of each number, or -1, so that a symbol finds its row without a walk of the table.
constexpr auto kFirstRows = [] {
    // One entry for each number from 0 to the highest: the last row has 36, so there are 37
    // entries.
    std::array<int, std::size_t(kSymbolForms[kFormCount - 1].code) + 1> first{};
    // Numbers without a row, such as 18 and 22, keep this mark.
    first.fill(-1);
    // Walks backwards so that the earliest row of a number is written last and stays. For number
    // 0, index 1 is stored first and then replaced by index 0.
    for (std::size_t i = kFormCount; i-- > 0;) first[std::size_t(kSymbolForms[i].code)] = int(i);
    return first;
}();

// Postnet's bars are glyphs without widths, 22 to the inch (USPS DMM 708).
constexpr double kPostnetPitch = 25.4 / 22;

}  // namespace

// The span refers to the constant table itself, so it stays valid for as long as the code is
// loaded.
std::span<const SymbolForm> SymbolLibrary::forms() { return kSymbolForms; }

// Gives the exact variant if there is one, otherwise the first row of the number, and null only if
// the number has no row at all. The pointer leads into the constant table and must not be freed.
const SymbolForm* SymbolLibrary::form(int code, int variation) {
    // The order of the tests matters: the sign and the upper bound must be settled before the
    // number is used as an index.
    if (code < 0 || std::size_t(code) >= kFirstRows.size() || kFirstRows[std::size_t(code)] < 0) return nullptr;
    const std::size_t first = std::size_t(kFirstRows[std::size_t(code)]);
    for (std::size_t i = first; i < kFormCount && kSymbolForms[i].code == code; ++i) {
        if (kSymbolForms[i].variation == variation) return &kSymbolForms[i];
    }
    // An unknown variant falls back to the plain form: number 0 with variant 3 gives "EAN 13".
    return &kSymbolForms[first];
}

// Height and size are clamped on a copy before any encoder sees them. The variation is passed on
// as requested, even where form() fell back to the plain row.
QByteArray SymbolLibrary::encode(int code, const QByteArray& data, const SymbolOptions& options) {
    const SymbolForm* row = form(code, options.variation);
    if (row == nullptr) return {};
    SymbolOptions clamped = options;
    clamped.height = SymbolOptions::clampHeight(options.height);
    clamped.size = SymbolOptions::clampSize(options.size);
    const char* bytes = data.constData();
    // The data ends at its first zero byte, as a C string would: "12", a zero byte and "34" encode
    // as "12".
    const auto* zero = static_cast<const char*>(std::memchr(bytes, 0, std::size_t(data.size())));
    QByteArray result = row->encode(zero == nullptr ? data : data.left(zero - bytes), clamped);
    // The conversion comes last and covers the whole result, bar glyphs as well as text.
    if (options.windows1252) return CharacterSets::macRomanToWindows1252(result);
    return result;
}

// The width in millimetres at size 100, or 0 when the result has no bar to measure. Text and
// character conversion are switched off on a copy of the options, so that the widths are looked up
// on the bytes the encoder wrote.
double SymbolLibrary::nominalWidth(int code, const QByteArray& data, const SymbolOptions& options, bool withMargins) {
    SymbolOptions measured = options;
    measured.size = 100;
    measured.human = false;
    measured.windows1252 = false;
    const QByteArray symbol = encode(code, data, measured);
    // The rows below repeat the symbol's width, so the first is enough. Without a CR indexOf()
    // gives -1, which the maximum turns into an empty line.
    const QByteArray line = symbol.left(qMax<qsizetype>(0, symbol.indexOf(BarFont::kCr)));
    // Each bar counts as one full pitch. Five digits make 5 * 6 + 2 = 32 bars with check and
    // frame, about 36.9 mm. The margin choice has no effect here.
    if (code == kPostnet) return double(line.count('|') + line.count('~')) * kPostnetPitch;
    int total = 0;
    int first = -1;  // units before the first bar
    int last = 0;    // units up to the end of the last bar
    for (char c : line) {
        // The sign tells bars from spaces: a positive width is a bar, and the others add only
        // their absolute value. Widths of -3, 1, -2, 3, -2 give a total of 11, first 3 and last 9,
        // so 11 units with margins and 6 without.
        const int width = BarFont::width(c);
        if (width > 0 && first < 0) first = total;
        total += std::abs(width);
        if (width > 0) last = total;
    }
    // No bar was seen, for instance because the number is unknown or the encoder returned nothing.
    if (first < 0) return 0;
    return (withMargins ? total : last - first) * kModuleMillimetres;
}

// Relies on the width growing in proportion to the size setting: a symbol 40 mm wide at 100 needs
// 150 to reach 60 mm. The result is a whole number, so the printed width can differ slightly from
// the wanted one.
int SymbolLibrary::sizeFor(int code, const QByteArray& data, const SymbolOptions& options, double millimetres,
                           bool withMargins) {
    const double nominal = nominalWidth(code, data, options, withMargins);
    // Written as a negation so that a NaN width is refused too, since no comparison with NaN is
    // true.
    if (nominal <= 0 || !(millimetres > 0)) return 0;
    const double percent = std::round(100 * millimetres / nominal);
    // The upper limit is applied while the value is still a double, because converting one too
    // large for an int is undefined. The lower limit keeps a tiny width from rounding to 0, the
    // result that means nothing could be measured.
    return SymbolOptions::clampSize(percent > 400 ? 400 : std::max(1, int(percent)));
}

}  // namespace ambrel::barcodes
