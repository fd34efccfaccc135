#include "plugin/CodabarEncoder.h"

#include "plugin/GlyphSet.h"
#include "plugin/SymbolFrame.h"

#include <array>
#include <string>
#include <string_view>

namespace ambrel::barcodes {

namespace {

struct Character {
    char character;
    std::string_view elements;  // four bars and three spaces, bar first; '2' wide
};

constexpr Character kCharacters[] = {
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
// in the set. Narrow 130 and 128, wide 140 and 129, whatever the ratio setting says.
const std::array<std::string, 256>& glyphs() {
    static const std::array<std::string, 256> rendered = [] {
        const GlyphSet set = GlyphSet::twoWidth(5);
        const std::string gap(set.space(GlyphSet::kNarrow));
        std::array<std::string, 256> out;
        out.fill(gap);
        for (const Character& row : kCharacters)
            out[static_cast<unsigned char>(row.character)] = set.render(row.elements) + gap;
        return out;
    }();
    return rendered;
}

QByteArray barLine(const QByteArray& data) {
    const auto& rendered = glyphs();
    BarWriter line(data.size() * 8 + 8);
    for (char c : data) line.put(rendered[static_cast<unsigned char>(c)]);
    return line.finish();
}

QByteArray withText(const QByteArray& line, const QByteArray& text, const SymbolOptions& options) {
    QByteArray result = SymbolFrame::stack(line, SymbolFrame::copies(RowStep::Coarse, options), 6 + text.size());
    if (options.human) result.append(SymbolFrame::kTextIndent).append(text);
    return result;
}

}  // namespace

char CodabarEncoder::libraryCheckDigit(const QByteArray& digits) {
    int sum = 0;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        const int d = static_cast<unsigned char>(digits[i]) - '0';
        // Even positions count double, the two digits of the product added.
        sum += i % 2 == 0 ? (2 * d > 9 ? 2 * d - 9 : 2 * d) : d;
    }
    const int rest = ((sum % 10) + 10) % 10;
    return static_cast<char>('0' + (rest == 0 ? 0 : 10 - rest));
}

QByteArray CodabarEncoder::encode(const QByteArray& data, const SymbolOptions& options) {
    return withText(barLine(data), data, options);
}

QByteArray CodabarEncoder::encodeLibrary(const QByteArray& data, const SymbolOptions& options) {
    if (data.size() < kLibraryLength) return {};
    const QByteArray given = data.left(kLibraryLength);
    QByteArray digits = given;
    digits.replace(" ", "");
    const char check = libraryCheckDigit(digits);

    QByteArray framed;
    framed.append('A').append(digits).append(check).append('B');

    QByteArray text;
    if (given.contains(' ')) {
        // The blanks stay where they stood; the check digit comes last.
        text = given;
        text.append(check);
    } else {
        // 1, 4 and 8 characters, then the check digit, two blanks between the groups.
        text.append(digits.mid(0, 1)).append("  ").append(digits.mid(1, 4)).append("  ");
        text.append(digits.mid(5, 8)).append("  ").append(check);
    }
    return withText(barLine(framed), text, options);
}

}  // namespace ambrel::barcodes
