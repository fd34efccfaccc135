/*
 * Turns data into Code 128 symbols in stages: a table row for the form says how to complete and
 * restrict the data, planFor unescapes it and lays it out in code sets, and writeValues turns that
 * layout into symbol values ending with the check character. Encode draws those values between two
 * margins, while symbolValues returns them undrawn, so both follow the same rules. A refusal
 * travels as an empty optional, a false ok or a count of 0 and ends as an empty result. The
 * thermal printer path shares only the GS1 filter and the layout, and writes command bytes instead
 * of bars.
 */
#include "plugin/Code128Encoder.h"

#include "plugin/CheckRules.h"
#include "plugin/Code128Plan.h"
#include "plugin/GlyphSet.h"
#include "plugin/Gs1Filter.h"
#include "plugin/SymbolFrame.h"

#include <QVarLengthArray>

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace ambrel::barcodes {

namespace {

// Element widths of the symbol characters 0 to 105, bar first; the stop character has seven.
constexpr std::string_view kCode128Patterns[106] = {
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
constexpr std::string_view kCode128Stop = "2331112";

// Values 100 and 101 depend on the set in force: 100 switches to B from A or C but is FNC4 inside
// B, and 101 likewise for A.
constexpr int kFnc3 = 96, kFnc2 = 97, kShift = 98, kCodeC = 99, kCodeB = 100, kCodeA = 101, kFnc1 = 102;
constexpr int kStartA = 103, kStartB = 104, kStartC = 105;

// Bars of 1 to 4 modules: 190, 196, three 190s, 208; spaces ";", ";;", "=", "?".
constexpr GlyphSet kCode128Glyphs{{"\xbe", "\xc4", "\xbe\xbe\xbe", "\xd0"}, {";", ";;", "=", "?"}};

constexpr std::string_view kCode128QuietZone = ";;;;;;;";
constexpr std::string_view kStoreMargin = ";;;";

// The characters of every symbol value, and of the stop character last.
const std::array<GlyphRun, 107>& code128Glyphs() {
    // Rendered once, on the first call, and then shared. A symbol value is used directly as the
    // index; 106, the stop character, is not among the values writeValues produces.
    static const std::array<GlyphRun, 107> rendered = [] {
        std::array<GlyphRun, 107> out;
        for (std::size_t value = 0; value < 106; ++value)
            out[value] = GlyphRun::of(kCode128Glyphs.render(kCode128Patterns[value]));
        out[106] = GlyphRun::of(kCode128Glyphs.render(kCode128Stop));
        return out;
    }();
    return rendered;
}

using Set = Code128Plan::Set;

// A byte in code set A or B: the set's value, or -1 when the set has none.
int valueInSet(char c, Set set) {
    // Read as unsigned, since a plain char from 128 up may be negative and would pass the first
    // test. Sets A and B agree from 32 to 95, so 'A' (65) is 33 in both; a line feed (10) is 74 in
    // A alone, and 'a' (97) is 65 in B alone.
    const int byte = static_cast<unsigned char>(c);
    if (byte < 32) return set == Set::A ? byte + 64 : -1;
    if (byte < 96) return byte - 32;
    if (byte < 128) return set == Set::B ? byte - 32 : -1;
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

using Code128Prepared = std::optional<QByteArray>;

// The letter is worked out from digit pairs, hence the even count. As it is no digit, the symbol
// cannot lie wholly in set C: four or more digits start in C, and the letter follows a switch to
// B.
Code128Prepared withCheckLetter(const QByteArray& data) {
    if (data.isEmpty() || data.size() % 2 != 0 || !CheckRules::allDigits(data)) return std::nullopt;
    return data + CheckRules::pairLetter(data);
}

// The zero completes the last pair: "123" becomes "1230", two pairs. An even count such as "12"
// becomes "120" and is refused later by the pairsOnly test in planFor.
Code128Prepared withTrailingZero(const QByteArray& data) {
    if (!CheckRules::allDigits(data)) return std::nullopt;
    return data + '0';
}

// 19 digits, weights 3 and 1, modulo 10.
Code128Prepared msBel(const QByteArray& data) {
    // Characters past the nineteenth are dropped, so a number that already carries its check digit
    // gets it worked out again. With that digit the 19 become ten pairs for set C.
    const QByteArray digits = data.left(19);
    if (digits.size() < 19 || !CheckRules::allDigits(digits)) return std::nullopt;
    return digits + CheckRules::ean(digits);
}

// A GS1 key after its identifier: the digits up to the next field, completed with the check digit
// (a check digit given with them is replaced). Nothing when the key has another length.
Code128Prepared completeKey(const QByteArray& data, qsizetype from, int length) {
    const qsizetype next = data.indexOf('(', from);
    const qsizetype end = next < 0 ? data.size() : next;
    const QByteArray key = data.mid(from, end - from);
    // For a GTIN (length 14) the key may have 13 or 14 digits, of which the first 13 count:
    // "(01)1234567890123(10)AB" becomes "(01)12345678901231(10)AB", the weighted sum 109 giving
    // the check digit 1.
    if (!CheckRules::allDigits(key) || (key.size() != length - 1 && key.size() != length)) return std::nullopt;
    const QByteArray body = key.left(length - 1);
    return data.left(from) + body + CheckRules::ean(body) + data.mid(end);
}

// GTIN-14 after "(01)", SSCC-18 after "(00)" (the GS1 standard).
Code128Prepared gs1Leading(const QByteArray& data) {
    if (data.startsWith("(01)")) return completeKey(data, 4, 14);
    if (data.startsWith("(00)")) return completeKey(data, 4, 18);
    return std::nullopt;
}
Code128Prepared gs1Gtin(const QByteArray& data) { return gs1Leading("(01)" + data); }
Code128Prepared gs1Sscc(const QByteArray& data) { return gs1Leading("(00)" + data); }

struct Code128Row {
    Code128Form form;
    bool gs1 = false;
    Set base = Set::B;
    bool packDigits = true;
    bool pairsOnly = false;  // the whole data in code set C
    std::string_view margin = kCode128QuietZone;
    Code128Prepared (*prepare)(const QByteArray& data) = nullptr;  // none: the data as given
};

constexpr Code128Row kCode128Forms[] = {
    {.form = Code128Form::Auto},
    {.form = Code128Form::StartA, .base = Set::A, .packDigits = false},
    {.form = Code128Form::ForcedB, .packDigits = false},
    {.form = Code128Form::ForcedC, .pairsOnly = true},
    {.form = Code128Form::CheckLetter, .prepare = &withCheckLetter},
    {.form = Code128Form::JcPenney, .pairsOnly = true, .prepare = &withTrailingZero},
    {.form = Code128Form::MsBel, .pairsOnly = true, .prepare = &msBel},
    {.form = Code128Form::MsShoe, .pairsOnly = true, .margin = kStoreMargin},
    {.form = Code128Form::MsTopBottom, .pairsOnly = true, .margin = kStoreMargin},
    {.form = Code128Form::Gs1, .gs1 = true},
    {.form = Code128Form::Gs1Gtin, .gs1 = true, .prepare = &gs1Gtin},
    {.form = Code128Form::Gs1Sscc, .gs1 = true, .prepare = &gs1Sscc},
    {.form = Code128Form::Gs1Leading, .gs1 = true, .prepare = &gs1Leading},
};

// A form without a row is treated as Auto, the first row, so a new form needs its own entry and
// Auto has to stay at the top.
const Code128Row& code128Row(Code128Form form) {
    for (const Code128Row& row : kCode128Forms) {
        if (row.form == form) return row;
    }
    return kCode128Forms[0];
}

// The flag starts as false, so planFor can refuse at any point by returning this. The text is the
// completed data without its escapes, taken before the GS1 filter runs.
struct Planned {
    Code128Plan plan;
    QByteArray text;
    bool ok = false;
};

Planned planFor(const Code128Row& row, const QByteArray& data) {
    Planned planned;
    // An empty optional means either no prepare function or a refusal, so the next line asks for
    // the function again. Preparing comes before unescaping, so an escape among the digits that a
    // form completes is refused.
    const Code128Prepared prepared = row.prepare != nullptr ? row.prepare(data) : std::nullopt;
    if (row.prepare != nullptr && !prepared) return planned;
    QByteArray unescaped;
    if (!Code128Plan::unescape(prepared ? *prepared : data, &unescaped, &planned.text)) return planned;
    // Tested after unescaping, so "\d049\d050" counts as the two digits "12". An empty or odd run
    // could not be written as pairs.
    if (row.pairsOnly && (unescaped.isEmpty() || unescaped.size() % 2 != 0 || !CheckRules::allDigits(unescaped))) {
        return planned;
    }
    const char separator = char(196);
    // Decided on the data as given, parentheses included; the plan then checks that every digit
    // run between separators pairs up.
    const bool allowStartC = row.pairsOnly || (row.packDigits && unescaped.size() % 2 == 0 &&
                                               Code128Plan::digitsOnly(unescaped, row.gs1, separator));
    const QByteArray symbolData = row.gs1 ? Gs1Filter::apply(unescaped, Gs1Filter::Table::Full, separator) : unescaped;
    planned.plan = Code128Plan::make(
        symbolData,
        {.separator = separator, .allowStartC = allowStartC, .packDigits = row.packDigits, .base = row.base});
    planned.ok = true;
    return planned;
}

// Writes the symbol values of a plan from the start character to the check character, at most
// one a step and three more; returns how many, or 0 when the plan cannot be drawn.
qsizetype writeValues(const Code128Plan& plan, bool gs1, int* const symbols) {
    using Kind = Code128Plan::Kind;
    int* out = symbols;
    Set set = plan.start;
    *out++ = set == Set::C ? kStartC : set == Set::A ? kStartA : kStartB;
    // FNC1 straight after the start character is what marks the symbol as GS1-128.
    if (gs1) *out++ = kFnc1;
    const qsizetype count = plan.steps.size();
    for (qsizetype i = 0; i < count; ++i) {
        const Code128Plan::Step& step = plan.steps[i];
        switch (step.kind) {
            // In set C two steps make one value: '4' and '7' become 47, and the extra increment
            // skips the second digit. A digit left alone, or followed by a function or a switch,
            // has no value in C and ends the whole symbol.
            case Kind::Data: {
                if (set == Set::C) {
                    // Code set C holds digit pairs only.
                    if (i + 1 >= count || plan.steps[i + 1].kind != Kind::Data || !isDigit(step.byte) ||
                        !isDigit(plan.steps[i + 1].byte)) {
                        return 0;
                    }
                    *out++ = (step.byte - '0') * 10 + (plan.steps[i + 1].byte - '0');
                    ++i;
                    break;
                }
                const int value = valueInSet(step.byte, set);
                if (value < 0) return 0;
                *out++ = value;
                break;
            }
            // The set itself stays as it was: in set A the steps for 'a' give 98 and 65, and the
            // character after it is read in A again.
            case Kind::Shift: {
                // The next character in the other of sets A and B.
                if (set == Set::C || i + 1 >= count || plan.steps[i + 1].kind != Kind::Data) return 0;
                const int value = valueInSet(plan.steps[i + 1].byte, set == Set::A ? Set::B : Set::A);
                if (value < 0) return 0;
                *out++ = kShift;
                *out++ = value;
                ++i;
                break;
            }
            case Kind::ToA:
                *out++ = kCodeA;
                set = Set::A;
                break;
            case Kind::ToB:
                *out++ = kCodeB;
                set = Set::B;
                break;
            case Kind::ToC:
                *out++ = kCodeC;
                set = Set::C;
                break;
            case Kind::Fnc1:
            case Kind::Separator:
                *out++ = kFnc1;
                break;
            // FNC2, FNC3 and FNC4 exist in code sets A and B only; FNC4 is value 101 in A, 100 in B.
            case Kind::Fnc2:
            case Kind::Fnc3:
            case Kind::Fnc4:
                if (set == Set::C) return 0;
                *out++ = step.kind == Kind::Fnc2   ? kFnc2
                         : step.kind == Kind::Fnc3 ? kFnc3
                         : set == Set::A           ? kCodeA
                                                   : kCodeB;
                break;
        }
    }
    // Weighted by position modulo 103, which leaves the sum's remainder as it is; 64 bits hold the
    // sum of any data that fits in memory.
    qint64 sum = symbols[0];
    int weight = 0;
    for (const int* value = symbols + 1; value != out; ++value) {
        if (++weight == 103) weight = 0;
        // Start B (104) and 'A' (33 at weight 1) sum to 137, and 137 modulo 103 gives the check
        // value 34.
        sum += *value * weight;
    }
    *out++ = static_cast<int>(sum % 103);
    return out - symbols;
}

// Label data fits the inline values; longer data goes to the heap.
using Values = QVarLengthArray<int, 64>;

Values values(const Code128Plan& plan, bool gs1) {
    Values symbols(plan.steps.size() + 3);
    // The three extra places above are for the start character, the GS1 FNC1 and the check
    // character. Shrinking to the returned count turns a 0 into an empty list, which the callers
    // take as a refusal.
    symbols.resize(writeValues(plan, gs1, symbols.data()));
    return symbols;
}

}  // namespace

std::vector<int> Code128Encoder::symbolValues(Code128Form form, const QByteArray& data) {
    const Code128Row& row = code128Row(form);
    const Planned planned = planFor(row, data);
    if (!planned.ok) return {};
    const Values symbols = values(planned.plan, row.gs1);
    return {symbols.begin(), symbols.end()};
}

QByteArray Code128Encoder::encode(Code128Form form, const QByteArray& data, const SymbolOptions& options) {
    const Code128Row& row = code128Row(form);
    const Planned planned = planFor(row, data);
    if (!planned.ok) return {};
    const Values symbols = values(planned.plan, row.gs1);
    if (symbols.empty()) return {};

    const auto& rendered = code128Glyphs();
    // Adds up the exact size of the drawn line, margins and stop character included, so the writer
    // can be given its size before anything is put into it.
    qsizetype lineBytes = 2 * qsizetype(row.margin.size()) + rendered[106].size;
    for (int value : symbols) lineBytes += rendered[std::size_t(value)].size;
    const QByteArray text = textOf(planned.text);
    BarWriter line(SymbolFrame::bytes(lineBytes, SymbolFrame::copies(RowStep::Coarse, options), 6 + text.size()));
    line.put(row.margin);
    for (int value : symbols) line.put(rendered[std::size_t(value)]);
    line.put(rendered[106]);
    line.put(row.margin);

    return SymbolFrame::withText(line, RowStep::Coarse, options, text);
}

QByteArray Code128Encoder::ean128Encode(const QByteArray& text) {
    using Kind = Code128Plan::Kind;
    if (std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 128; })) {
        return {};
    }
    const char separator = char(146);
    const bool allowStartC = text.size() % 2 == 0 && Code128Plan::digitsOnly(text, true, separator);
    const QByteArray prepared = Gs1Filter::apply(text, Gs1Filter::Table::Thermal, separator);
    // Without controls and with base set B the plan holds no switch to A and no shift, so the loop
    // below needs only two switch bytes. Prepared data "1234AB" gives 137, 134, the four digits,
    // 186, then A and B.
    const Code128Plan plan =
        Code128Plan::make(prepared, {.separator = separator, .controls = false, .allowStartC = allowStartC});

    QByteArray out;
    out.reserve(prepared.size() + 8);
    out.append(plan.start == Set::C ? char(137) : char(136));
    out.append(char(134));
    for (const Code128Plan::Step& step : plan.steps) {
        switch (step.kind) {
            case Kind::ToC:
                out.append(char(141));
                break;
            case Kind::ToB:
                out.append(char(186));
                break;
            // Data, separator and function steps carry their own byte, which is written unchanged.
            default:
                out.append(step.byte);
                break;
        }
    }
    return out;
}

}  // namespace ambrel::barcodes
