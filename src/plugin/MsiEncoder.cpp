#include "plugin/MsiEncoder.h"

#include "plugin/CheckRules.h"
#include "plugin/GlyphSet.h"
#include "plugin/SymbolFrame.h"

namespace ambrel::barcodes {

namespace {

void writeBit(BarWriter& line, const GlyphSet& glyphs, bool one) { line.put(glyphs.render(one ? "21" : "12")); }

}  // namespace

QByteArray MsiEncoder::encode(MsiForm form, const QByteArray& data, const SymbolOptions& options) {
    QByteArray digits = data;
    int checks = options.check ? (form == MsiForm::TwoChecks ? 2 : 1) : 0;
    if (form == MsiForm::Pharmaceutical) {
        digits = data.left(6);
        if (digits.size() < 6) return {};
        checks = 1;
    }
    if (digits.isEmpty() || !CheckRules::allDigits(digits)) return {};
    for (int i = 0; i < checks; ++i) digits.append(CheckRules::msiModulo10(digits));

    const GlyphSet glyphs = GlyphSet::twoWidth(5);
    BarWriter line(digits.size() * 16 + 40);
    line.put(SymbolFrame::kQuietZone);
    writeBit(line, glyphs, true);
    for (char c : digits) {
        for (int bit = 3; bit >= 0; --bit) writeBit(line, glyphs, ((c - '0') >> bit) & 1);
    }
    writeBit(line, glyphs, false);
    writeBit(line, glyphs, false);
    line.put(SymbolFrame::kQuietZone);
    return SymbolFrame::withText(line, RowStep::Fine, options, digits);
}

}  // namespace ambrel::barcodes
