/*
 * Builds an MSI symbol by settling the digits first, check digits included, and then writing four
 * bits for each between the start and stop bits.
 */
#include "plugin/MsiEncoder.h"

#include "plugin/CheckRules.h"
#include "plugin/GlyphSet.h"
#include "plugin/SymbolFrame.h"

namespace ambrel::barcodes {

QByteArray MsiEncoder::encode(MsiForm form, const QByteArray& data, const SymbolOptions& options) {
    QByteArray digits = data;
    int checks = options.check ? (form == MsiForm::TwoChecks ? 2 : 1) : 0;
    if (form == MsiForm::Pharmaceutical) {
        digits = data.left(6);
        if (digits.size() < 6) return {};
        checks = 1;
    }
    if (digits.isEmpty() || !CheckRules::allDigits(digits)) return {};
    // Each pass covers the digits appended before it, so a second check digit also covers the
    // first.
    for (int i = 0; i < checks; ++i) digits.append(CheckRules::msiModulo10(digits));

    // The wide elements are fixed at 2.5 : 1; the ratio in the options is not used.
    const GlyphSet glyphs = GlyphSet::twoWidth(5);
    BarWriter line(digits.size() * 16 + 40);
    line.put(SymbolFrame::kQuietZone);
    line.put(glyphs.renderBit(true));
    for (char c : digits) {
        // The digit 6 is 0110, written as the bits 0, 1, 1, 0.
        for (int bit = 3; bit >= 0; --bit) line.put(glyphs.renderBit(((c - '0') >> bit) & 1));
    }
    line.put(glyphs.renderBit(false));
    line.put(glyphs.renderBit(false));
    line.put(SymbolFrame::kQuietZone);
    return SymbolFrame::withText(line, RowStep::Fine, options, digits);
}

}  // namespace ambrel::barcodes
