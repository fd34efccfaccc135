#include "plugin/CodabarEncoder.h"

#include "plugin/GlyphSet.h"
#include "plugin/LibraryNumber.h"
#include "plugin/SymbolFrame.h"

#include <array>
#include <string>
#include <string_view>

namespace ambrel::barcodes {

namespace {

struct CodabarCharacter {
    char character;
    std::string_view elements;  // four bars and three spaces, bar first; '2' wide
};

constexpr CodabarCharacter kCodabarCharacters[] = {
    {'0', "1111122"},
    {'1', "1111221"},
    {'2', "1112112"},
    {'3', "2211111"},
    {'4', "1121121"},
    {'5', "2111121"},
    {'6', "1211112"},
    {'7', "1211211"},
    {'8', "1221111"},
    {'9', "2112111"},
    {'-', "1112211"},
    {'$', "1122111"},
    {':', "2111212"},
    {'/', "2121112"},
    {'.', "2121211"},
    {'+', "1121212"},
    {'A', "1122121"},
    {'B', "1212112"},
    {'C', "1112122"},
    {'D', "1112221"},
    // Alternate start and stop letters.
    {'T', "1122121"},
    {'N', "1212112"},
    {'*', "1112122"},
    {'E', "1112221"},
};

// The characters each byte writes: seven elements and the gap, or the gap alone for a byte not
// in the set. Narrow 130 and 128, wide 140 and 129, whatever the ratio setting says; the variant
// with bars in the gaps follows each gap with a 5-unit bar and a 1-unit space.
const std::array<std::string, 256>& codabarGlyphs(bool gapBars) {
    static const auto make = [](bool withBars) {
        const GlyphSet set = GlyphSet::twoWidth(5);
        const std::string gap = std::string(set.space(GlyphSet::kNarrow)) + (withBars ? "\x8c;" : "");
        std::array<std::string, 256> out;
        out.fill(gap);
        for (const CodabarCharacter& row : kCodabarCharacters)
            out[static_cast<unsigned char>(row.character)] = set.render(row.elements) + gap;
        return out;
    };
    static const std::array<std::string, 256> plain = make(false);
    static const std::array<std::string, 256> barred = make(true);
    return gapBars ? barred : plain;
}

QByteArray barLine(const QByteArray& data, bool gapBars) {
    const auto& rendered = codabarGlyphs(gapBars);
    BarWriter line(data.size() * 10 + 8);
    for (char c : data) line.put(rendered[static_cast<unsigned char>(c)]);
    return line.finish();
}

}  // namespace

QByteArray CodabarEncoder::encode(const QByteArray& data, const SymbolOptions& options) {
    const bool gapBars = options.variation == 1;
    QByteArray bars;
    QByteArray text;
    if (options.check) {
        if (data.size() < LibraryNumber::kLength) return {};
        const LibraryNumber number = LibraryNumber::of(data);
        bars = barLine(number.framed, gapBars);
        text = number.text;
    } else {
        bars = barLine(data, gapBars);
        text = data;
    }
    return SymbolFrame::withText(bars, RowStep::Coarse, options, text);
}

}  // namespace ambrel::barcodes
