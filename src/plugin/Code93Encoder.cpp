#include "plugin/Code93Encoder.h"

#include "plugin/GlyphSet.h"
#include "plugin/SymbolFrame.h"

#include <array>
#include <string>
#include <string_view>

namespace ambrel::barcodes {

namespace {

// The 47 characters in value order (0 to 46), the shifts as their bytes.
constexpr std::string_view kCode93Characters = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%\xa2\xb0\xd6\xad";

// Six elements per value, bar first, widths in modules.
constexpr std::string_view kCode93Patterns[47] = {
    "131112", "111213", "111312", "111411", "121113", "121212", "121311", "111114", "131211", "141111",
    "211113", "211212", "211311", "221112", "221211", "231111", "112113", "112212", "112311", "122112",
    "132111", "111123", "111222", "111321", "121122", "131121", "212112", "212211", "211122", "211221",
    "221121", "222111", "112122", "112221", "122121", "123111", "121131", "311112", "311211", "321111",
    "112131", "113121", "211131", "121221", "312111", "311121", "122211",
};
constexpr std::string_view kCode93StartStop = "111141";

// One character per module: bars are runs of 184; spaces "{", "|", "/" and 255.
constexpr GlyphSet kCode93Glyphs{{"\xb8", "\xb8\xb8", "\xb8\xb8\xb8", "\xb8\xb8\xb8\xb8"}, {"{", "|", "/", "\xff"}};

// The character's value; a character outside the set counts as its own byte value, signed.
int value(char c) {
    const std::size_t position = kCode93Characters.find(c);
    return position == std::string_view::npos ? static_cast<signed char>(c) : static_cast<int>(position);
}

char checkCharacter(const QByteArray& data, int maxWeight) {
    int sum = 0;
    int weight = 1;
    for (qsizetype i = data.size() - 1; i >= 0; --i) {
        sum += value(data[i]) * weight;
        weight = weight == maxWeight ? 1 : weight + 1;
    }
    return kCode93Characters[static_cast<std::size_t>(((sum % 47) + 47) % 47)];
}

}  // namespace

QByteArray Code93Encoder::withChecks(const QByteArray& data) {
    QByteArray checked = data;
    checked.append(checkCharacter(checked, 20));
    checked.append(checkCharacter(checked, 15));
    return checked;
}

namespace {

// The characters each byte writes, one per module; empty for a byte outside the set.
const std::array<std::string, 256>& code93Glyphs() {
    static const std::array<std::string, 256> rendered = [] {
        std::array<std::string, 256> out;
        for (std::size_t value = 0; value < kCode93Characters.size(); ++value) {
            out[static_cast<unsigned char>(kCode93Characters[value])] = kCode93Glyphs.render(kCode93Patterns[value]);
        }
        return out;
    }();
    return rendered;
}

}  // namespace

QByteArray Code93Encoder::encode(const QByteArray& data, const SymbolOptions& options) {
    const QByteArray checked = withChecks(data);
    const auto& rendered = code93Glyphs();
    static const std::string startStop = kCode93Glyphs.render(kCode93StartStop);
    BarWriter line(checked.size() * 9 + 60);
    line.put(SymbolFrame::kQuietZone);
    line.put(startStop);
    for (char c : checked) line.put(rendered[static_cast<unsigned char>(c)]);
    line.put(startStop);
    line.put(kCode93Glyphs.bar(1));  // termination bar
    line.put(SymbolFrame::kQuietZone);

    SymbolFrame::stack(line, SymbolFrame::copies(RowStep::Fine, options), 16 + data.size());
    line.put(SymbolFrame::kQuietZone);
    if (options.human) {
        line.put(SymbolFrame::kTextIndent);
        line.putBytes(data);
    }
    return line.finish();
}

}  // namespace ambrel::barcodes
