#include "plugin/Code128Encoder.h"

#include "plugin/Code128Plan.h"
#include "plugin/GlyphSet.h"
#include "plugin/Gs1Filter.h"
#include "plugin/SymbolFrame.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

namespace ambrel::barcodes {

namespace {

// Element widths of the symbol characters 0 to 105, bar first; the stop character has seven.
constexpr std::string_view kPatterns[106] = {
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312", "132212", "221213", "221312",
    "231212", "112232", "122132", "122231", "113222", "123122", "123221", "223211", "221132", "221231", "213212",
    "223112", "312131", "311222", "321122", "321221", "312212", "322112", "322211", "212123", "212321", "232121",
    "111323", "131123", "131321", "112313", "132113", "132311", "211313", "231113", "231311", "112133", "112331",
    "132131", "113123", "113321", "133121", "313121", "211331", "231131", "213113", "213311", "213131", "311123",
    "311321", "331121", "312113", "312311", "332111", "314111", "221411", "431111", "111224", "111422", "121124",
    "121421", "141122", "141221", "112214", "112412", "122114", "122411", "142112", "142211", "241211", "221114",
    "413111", "241112", "134111", "111242", "121142", "121241", "114212", "124112", "124211", "411212", "421112",
    "421211", "212141", "214121", "412121", "111143", "111341", "131141", "114113", "114311", "411113", "411311",
    "113141", "114131", "311141", "411131", "211412", "211214", "211232",
};
constexpr std::string_view kStop = "2331112";

constexpr int kFnc3 = 96, kFnc2 = 97, kCodeC = 99, kCodeB = 100, kCodeA = 101, kFnc1 = 102;
constexpr int kStartA = 103, kStartB = 104, kStartC = 105;

// Bars of 1 to 4 modules: 190, 196, three 190s, 208; spaces ";", ";;", "=", "?".
constexpr GlyphSet kGlyphs{{"\xbe", "\xc4", "\xbe\xbe\xbe", "\xd0"}, {";", ";;", "=", "?"}};

constexpr std::string_view kQuietZone = ";;;;;;;";

// The characters of every symbol value, and of the stop character last.
const std::array<std::string, 107>& glyphs() {
    static const std::array<std::string, 107> rendered = [] {
        std::array<std::string, 107> out;
        for (std::size_t value = 0; value < 106; ++value) out[value] = kGlyphs.render(kPatterns[value]);
        out[106] = kGlyphs.render(kStop);
        return out;
    }();
    return rendered;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A byte in code set A or B: the set's value, or -1 when the set has none.
int valueInSet(char c, Code128Plan::Set set) {
    const int byte = static_cast<unsigned char>(c);
    if (set == Code128Plan::Set::A && byte < 32) return byte + 64;
    if (set == Code128Plan::Set::A && byte >= 96 && byte < 128) return -1;
    if (byte >= 32 && byte <= 138) return byte - 32;  // 127 is value 95; 128 to 138 the functions
    return -1;
}

QByteArray textOf(const QByteArray& text) {
    const auto plain = [](char c) { return c != '\r' && c != '\n' && c != '\t' && c != '(' && c != ')'; };
    if (std::all_of(text.begin(), text.end(), plain)) return text;
    QByteArray shown;
    shown.reserve(text.size());
    for (char c : text) {
        if (c == '\r' || c == '\n' || c == '\t') continue;
        shown.append(c == '(' ? '>' : c == ')' ? '<' : c);
    }
    return shown;
}

Code128Plan planFor(const QByteArray& data, bool gs1, QByteArray* text) {
    const QByteArray unescaped = Code128Plan::unescape(data, text);
    const char separator = char(196);
    const bool allowStartC = unescaped.size() % 2 == 0 && Code128Plan::digitsOnly(unescaped, gs1, separator);
    const QByteArray prepared = gs1 ? Gs1Filter::apply(unescaped, Gs1Filter::Table::Full, separator) : unescaped;
    return Code128Plan::make(prepared,
                             {.gs1 = gs1, .controls = true, .separator = separator, .allowStartC = allowStartC});
}

}  // namespace

std::vector<int> Code128Encoder::values(const Code128Plan& plan, bool gs1) {
    using Set = Code128Plan::Set;
    using Kind = Code128Plan::Kind;
    std::vector<int> symbols;
    symbols.reserve(plan.steps.size() + 4);
    Set set = plan.start;
    symbols.push_back(set == Set::C ? kStartC : set == Set::A ? kStartA : kStartB);
    if (gs1) symbols.push_back(kFnc1);
    const std::size_t count = plan.steps.size();
    for (std::size_t i = 0; i < count; ++i) {
        const Code128Plan::Step& step = plan.steps[i];
        switch (step.kind) {
            case Kind::Data:
                if (set == Set::C) {
                    // Digits in pairs; a digit without a partner has no symbol character.
                    if (i + 1 < count && plan.steps[i + 1].kind == Kind::Data && isDigit(step.byte) &&
                        isDigit(plan.steps[i + 1].byte)) {
                        symbols.push_back((step.byte - '0') * 10 + (plan.steps[i + 1].byte - '0'));
                        ++i;
                    }
                } else if (const int value = valueInSet(step.byte, set); value >= 0) {
                    symbols.push_back(value);
                }
                break;
            case Kind::ToA:
                symbols.push_back(kCodeA);
                set = Set::A;
                break;
            case Kind::ToB:
                symbols.push_back(kCodeB);
                set = Set::B;
                break;
            case Kind::ToC:
                symbols.push_back(kCodeC);
                set = Set::C;
                break;
            case Kind::Fnc1:
            case Kind::Separator:
                symbols.push_back(kFnc1);
                break;
            case Kind::Fnc2:
                symbols.push_back(kFnc2);
                break;
            case Kind::Fnc3:
                symbols.push_back(kFnc3);
                break;
            // FNC4 is value 101 in code set A and 100 in code set B.
            case Kind::Fnc4:
                symbols.push_back(set == Set::A ? kCodeA : kCodeB);
                break;
            case Kind::NoSymbol:
                break;
        }
    }
    int sum = symbols.front();
    for (std::size_t position = 1; position < symbols.size(); ++position) {
        sum += symbols[position] * static_cast<int>(position);
        sum %= 103;
    }
    symbols.push_back(sum % 103);
    return symbols;
}

std::vector<int> Code128Encoder::symbolValues(const QByteArray& data, bool gs1) {
    return values(planFor(data, gs1, nullptr), gs1);
}

QByteArray Code128Encoder::encode(const QByteArray& data, bool gs1, const SymbolOptions& options) {
    QByteArray text;
    const std::vector<int> symbols = values(planFor(data, gs1, &text), gs1);

    const auto& rendered = glyphs();
    BarWriter line(qsizetype(symbols.size()) * 10 + 30);
    line.put(kQuietZone);
    for (int value : symbols) line.put(rendered[std::size_t(value)]);
    line.put(rendered[106]);
    line.put(kQuietZone);

    QByteArray result =
        SymbolFrame::stack(line.finish(), SymbolFrame::copies(RowStep::Coarse, options), 6 + text.size());
    if (options.human) result.append(SymbolFrame::kTextIndent).append(textOf(text));
    return result;
}

QByteArray Code128Encoder::ean128Encode(const QByteArray& text) {
    using Kind = Code128Plan::Kind;
    const char separator = char(146);
    const bool allowStartC = text.size() % 2 == 0 && Code128Plan::digitsOnly(text, true, separator);
    const QByteArray prepared = Gs1Filter::apply(text, Gs1Filter::Table::Thermal, separator);
    const Code128Plan plan = Code128Plan::make(
        prepared, {.gs1 = true, .controls = false, .separator = separator, .allowStartC = allowStartC});

    QByteArray out;
    out.reserve(prepared.size() + 8);
    out.append(plan.start == Code128Plan::Set::C ? char(137) : char(136));
    out.append(char(134));
    for (const Code128Plan::Step& step : plan.steps) {
        switch (step.kind) {
            case Kind::ToC:
                out.append(char(141));
                break;
            case Kind::ToB:
                out.append(char(186));
                break;
            case Kind::ToA:
                break;
            case Kind::NoSymbol:
                break;  // parentheses are not sent
            default:
                out.append(step.byte);
                break;
        }
    }
    return out;
}

}  // namespace ambrel::barcodes
