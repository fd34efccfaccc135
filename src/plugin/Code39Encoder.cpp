#include "plugin/Code39Encoder.h"

#include "plugin/GlyphSet.h"
#include "plugin/SymbolFrame.h"

#include <string_view>

namespace ambrel::barcodes {

namespace {

struct Character {
    char character;
    std::string_view elements;  // bar first, '2' wide
};

constexpr Character kCharacters[] = {
    {'0', "111221211"}, {'1', "211211112"}, {'2', "112211112"}, {'3', "212211111"}, {'4', "111221112"},
    {'5', "211221111"}, {'6', "112221111"}, {'7', "111211212"}, {'8', "211211211"}, {'9', "112211211"},
    {'A', "211112112"}, {'B', "112112112"}, {'C', "212112111"}, {'D', "111122112"}, {'E', "211122111"},
    {'F', "112122111"}, {'G', "111112212"}, {'H', "211112211"}, {'I', "112112211"}, {'J', "111122211"},
    {'K', "211111122"}, {'L', "112111122"}, {'M', "212111121"}, {'N', "111121122"}, {'O', "211121121"},
    {'P', "112121121"}, {'Q', "111111222"}, {'R', "211111221"}, {'S', "112111221"}, {'T', "111121221"},
    {'U', "221111112"}, {'V', "122111112"}, {'W', "222111111"}, {'X', "121121112"}, {'Y', "221121111"},
    {'Z', "122121111"}, {'-', "121111212"}, {'.', "221111211"}, {' ', "122111211"}, {'$', "121212111"},
    {'/', "121211121"}, {'+', "121112121"}, {'%', "111212121"}, {'*', "121121211"},
};

// The characters each byte writes: its nine elements and the narrow gap; empty for a byte
// outside the set.
using Glyphs = std::array<std::string, 256>;

Glyphs makeGlyphs(int ratio) {
    const GlyphSet set = GlyphSet::twoWidth(ratio);
    Glyphs glyphs;
    for (const Character& row : kCharacters) {
        glyphs[static_cast<unsigned char>(row.character)] =
            set.render(row.elements) + std::string(set.space(GlyphSet::kNarrow));
    }
    return glyphs;
}

const Glyphs& glyphsFor(int ratio) {
    static const std::array<Glyphs, 3> rows = {makeGlyphs(0), makeGlyphs(3), makeGlyphs(5)};
    return rows[static_cast<std::size_t>(GlyphSet::twoWidthRow(ratio))];
}

constexpr std::string_view kQuietZone = "\x80\x80\x80\x80\x80\x80\x80\x80";  // 16 units

}  // namespace

QByteArray Code39Encoder::encode(const QByteArray& data, const SymbolOptions& options) {
    const Glyphs& glyphs = glyphsFor(options.ratio);
    const std::string& frame = glyphs['*'];
    BarWriter line((data.size() + 2) * qsizetype(frame.size()) + 16);
    line.put(kQuietZone);
    line.put(frame);
    for (char c : data) line.put(glyphs[static_cast<unsigned char>(c)]);
    line.put(frame);
    line.put(kQuietZone);

    QByteArray result =
        SymbolFrame::stack(line.finish(), SymbolFrame::copies(RowStep::Coarse, options), 16 + data.size());
    // The text section begins after the last CR whether or not text follows.
    result.append(kQuietZone);
    if (options.human) result.append(SymbolFrame::kTextIndent).append(data);
    return result;
}

}  // namespace ambrel::barcodes
