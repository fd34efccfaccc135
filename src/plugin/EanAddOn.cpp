/*
 * Builds the bars and the text of an EAN/UPC supplement as two strings that must line up. Digits
 * have to pass the validity test first, because the other methods index by them unchecked. Both
 * strings need the same extra gap, or the digits shift away from their bars.
 */
#include "plugin/EanAddOn.h"

#include "plugin/CheckRules.h"
#include "plugin/EanDigits.h"

namespace ambrel::barcodes {

namespace {

constexpr const char* kAddOnStart = "\xbe;\xc4";  // 1011
constexpr const char* kDelimiter = ";\xbe";       // 01
constexpr const char* kLightMargin = "?;";        // 5 modules

}  // namespace

bool EanAddOn::valid(const QByteArray& digits) {
    return (digits.size() == 2 || digits.size() == 5) && CheckRules::allDigits(digits);
}

QByteArray EanAddOn::parity(const QByteArray& digits) {
    if (digits.size() == 2) {
        static const char* const kTwo[4] = {"AA", "AB", "BA", "BB"};
        return kTwo[((digits[0] - '0') * 10 + (digits[1] - '0')) % 4];
    }
    static const char* const kFive[10] = {
        "BBAAA", "BABAA", "BAABA", "BAAAB", "ABBAA", "AABBA", "AAABB", "ABABA", "ABAAB", "AABAB",
    };
    int sum = 0;
    // Weights alternate 3 and 9: 12345 gives 3 + 18 + 9 + 36 + 15 = 81, so entry 1, "BABAA".
    for (int i = 0; i < 5; ++i) sum += (digits[i] - '0') * (i % 2 == 0 ? 3 : 9);
    return kFive[sum % 10];
}

QByteArray EanAddOn::bars(const QByteArray& digits, int extraGap) {
    const QByteArray sets = parity(digits);
    QByteArray out(extraGap, ';');
    out.append(kAddOnStart);
    for (qsizetype i = 0; i < digits.size(); ++i) {
        if (i > 0) out.append(kDelimiter);
        const std::string_view glyphs = EanDigits::glyphs(sets[i], digits[i]);
        out.append(glyphs.data(), qsizetype(glyphs.size()));
    }
    out.append(kLightMargin);
    return out;
}

// For "12" with a gap of 2 this gives ";;;;;;1;;2", the inner pair spanning the two-module
// delimiter.
QByteArray EanAddOn::text(const QByteArray& digits, int extraGap) {
    // The rest of the gap and the start pattern, then each digit over its seven modules.
    QByteArray out(extraGap + 4, ';');
    for (qsizetype i = 0; i < digits.size(); ++i) {
        if (i > 0) out.append(";;");
        out.append(digits[i]);
    }
    return out;
}

}  // namespace ambrel::barcodes
