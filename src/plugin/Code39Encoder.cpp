/*
 * Draws Code 39 symbols as bar-font text, with one table row describing each form. Encoding looks
 * up the row, lets its preparation turn the data into the characters to draw and the text to show,
 * and may append a modulo-43 character to both. Each character then becomes a ready-made run of
 * glyphs, and the finished bar line is stacked before the text is written. Data that a preparation
 * refuses ends in an empty result.
 */
#include "plugin/Code39Encoder.h"

#include "plugin/CheckRules.h"
#include "plugin/GlyphSet.h"
#include "plugin/LibraryNumber.h"
#include "plugin/SymbolFrame.h"

#include <optional>
#include <string_view>

namespace ambrel::barcodes {

namespace {

struct Code39Character {
    char character;
    // Bars and spaces alternate, so '0' with "111221211" has its wide elements fourth (a space),
    // fifth and seventh (both bars).
    std::string_view elements;  // bar first, '2' wide
};

constexpr Code39Character kCode39Characters[] = {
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
using Glyphs = std::array<GlyphRun, 256>;

// A pattern starts and ends with a bar, so the narrow space added here keeps a character's last
// bar from merging with the next one's first. The cast to unsigned char keeps high bytes from
// becoming negative subscripts.
Glyphs makeGlyphs(const GlyphSet& set) {
    Glyphs glyphs;
    for (const Code39Character& row : kCode39Characters) {
        glyphs[static_cast<unsigned char>(row.character)] =
            GlyphRun::of(set.render(row.elements) + std::string(set.space(GlyphSet::kNarrow)));
    }
    return glyphs;
}

// 1- and 2-module elements: 190 and 196, ";" and ":".
constexpr GlyphSet kOneTwo{{"\xbe", "\xc4"}, {";", ":"}};

const Glyphs& glyphsFor(int ratio, bool oneTwo) {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. The 1- and 2-module set must stay last: index 3 below selects it, whatever the ratio.
    static const std::array<Glyphs, 4> rows = {makeGlyphs(GlyphSet::twoWidth(0)), makeGlyphs(GlyphSet::twoWidth(3)),
                                               makeGlyphs(GlyphSet::twoWidth(5)), makeGlyphs(kOneTwo)};
    return rows[oneTwo ? 3 : static_cast<std::size_t>(GlyphSet::twoWidthRow(ratio))];
}

// What a form draws and what it shows.
struct Code39Prepared {
    QByteArray symbol;
    QByteArray text;
};
using Preparation = std::optional<Code39Prepared>;

Preparation asGiven(const QByteArray& data) { return Code39Prepared{data, data}; }
Preparation cut13(const QByteArray& data) { return asGiven(data.left(13)); }
Preparation cut7(const QByteArray& data) { return asGiven(data.left(7)); }

Preparation library(const QByteArray& data) {
    if (data.size() < LibraryNumber::kLength) return std::nullopt;
    const LibraryNumber number = LibraryNumber::of(data);
    if (!CheckRules::allDigits(number.framed.mid(1, number.framed.size() - 2))) return std::nullopt;
    return Code39Prepared{number.framed, number.text};
}

// Eight digits and the check digit, read as one number, written in base 32 with the digits and
// the capitals without vowels: six characters.
Preparation code32(const QByteArray& data) {
    const QByteArray digits = data.left(8);
    if (digits.size() < 8 || !CheckRules::allDigits(digits)) return std::nullopt;
    const QByteArray number = digits + CheckRules::code32(digits);
    constexpr std::string_view kBase32 = "0123456789BCDFGHJKLMNPQRSTUVWXYZ";
    long value = number.toLong();
    QByteArray symbol(6, '0');
    // Remainders fill the symbol from the right: a value of 100 is 3 * 32 + 4 and gives "000034".
    // Nine digits fit in six characters, as 32^6 is 1,073,741,824.
    for (qsizetype i = 5; i >= 0; --i, value /= 32) symbol[i] = kBase32[std::size_t(value % 32)];
    return Code39Prepared{symbol, "A" + number};
}

// PZN-8 of seven digits (a check digit given after them is replaced), PZN-7 of six.
Preparation pzn(const QByteArray& data) {
    // Length alone decides: six characters are taken whole, while eight lose the last before the
    // check is computed.
    const QByteArray digits = data.size() == 6 ? data : data.left(7);
    if (digits.size() < 6 || !CheckRules::allDigits(digits)) return std::nullopt;
    const std::optional<char> check = CheckRules::pzn(digits);
    if (!check) return std::nullopt;
    return Code39Prepared{"-" + digits + *check, "PZN - " + digits + *check};
}

// HIBC (ANSI/HIBC 2.6): "+", the data and its modulo-43 character over both.
Preparation hibc(const QByteArray& data) {
    const QByteArray symbol = "+" + data;
    // The form's row leaves modulo43 off, so this character is added whether or not a check is
    // asked for, and not a second time in encode.
    const std::optional<char> check = CheckRules::modulo43(symbol);
    if (!check) return std::nullopt;
    return Code39Prepared{symbol + *check, "*" + symbol + *check + "*"};
}

// Seven digits, the check letter (one given is replaced) and an optional second letter.
Preparation personal(const QByteArray& data) {
    const QByteArray digits = data.left(7);
    if (digits.size() < 7 || !CheckRules::allDigits(digits)) return std::nullopt;
    // Index 7 is the place of a given check letter and is passed over, so a second letter needs at
    // least nine characters; 0 stands for none. The letter also enters the check computation.
    const char second = data.size() > 8 ? data[8] : 0;
    if (second != 0 && (second < 'A' || second > 'Z')) return std::nullopt;
    QByteArray symbol = digits + CheckRules::modulo23Letter(digits, second);
    if (second != 0) symbol.append(second);
    return Code39Prepared{symbol, symbol};
}

struct Code39Row {
    Code39Form form;
    Preparation (*prepare)(const QByteArray& data) = &asGiven;
    bool modulo43 = false;  // a check asked for appends the modulo-43 character
    char frame = '*';
    bool oneTwo = false;
};

constexpr Code39Row kCode39Forms[] = {
    {.form = Code39Form::Plain, .modulo43 = true},
    {.form = Code39Form::Library, .prepare = &library},
    {.form = Code39Form::Code32, .prepare = &code32},
    {.form = Code39Form::Pzn, .prepare = &pzn},
    {.form = Code39Form::Hibc, .prepare = &hibc},
    {.form = Code39Form::Cut13, .prepare = &cut13, .modulo43 = true},
    {.form = Code39Form::Cut7, .prepare = &cut7, .modulo43 = true},
    {.form = Code39Form::Personal, .prepare = &personal},
    {.form = Code39Form::OneTwo, .modulo43 = true, .oneTwo = true},
    {.form = Code39Form::Dollar, .modulo43 = true, .frame = '$'},
};

const Code39Row& code39Row(Code39Form form) {
    for (const Code39Row& row : kCode39Forms) {
        if (row.form == form) return row;
    }
    // Reached only by a value that is not an enumerator, since each one has a row.
    return kCode39Forms[0];
}

}  // namespace

QByteArray Code39Encoder::encode(Code39Form form, const QByteArray& data, const SymbolOptions& options) {
    const Code39Row& row = code39Row(form);
    Preparation prepared = row.prepare(data);
    if (!prepared) return {};
    // Computed over the prepared characters, so for a cut form the check covers only what is
    // drawn.
    if (row.modulo43 && options.check) {
        const std::optional<char> check = CheckRules::modulo43(prepared->symbol);
        if (!check) return {};
        prepared->symbol.append(*check);
        prepared->text.append(*check);
    }
    // Read only: a loop over a shared array that may write would copy it first.
    const QByteArray& symbol = prepared->symbol;
    const QByteArray& text = prepared->text;
    const Glyphs& glyphs = glyphsFor(options.ratio, row.oneTwo);
    // A character outside the set has an empty run and would drop out of the bars unnoticed; only
    // the plain form without check accepts that. OneTwo, Dollar and the cuts stay strict.
    const bool skips = form == Code39Form::Plain && !options.check;
    if (!skips) {
        for (char c : symbol) {
            if (glyphs[static_cast<unsigned char>(c)].empty()) return {};
        }
    }

    const GlyphRun& frame = glyphs[static_cast<unsigned char>(row.frame)];
    const int copies = SymbolFrame::copies(RowStep::Coarse, options);
    // Counts each character and both frames at the frame run's length, so four characters reserve
    // six runs.
    const qsizetype lineBytes = (symbol.size() + 2) * frame.size + 16;
    BarWriter line(SymbolFrame::bytes(lineBytes, copies, 16 + text.size()));
    line.put(SymbolFrame::kQuietZone);
    line.put(frame);
    for (char c : symbol) line.put(glyphs[static_cast<unsigned char>(c)]);
    line.put(frame);
    line.put(SymbolFrame::kQuietZone);

    // Stacking needs the complete bar line and must precede the text, which belongs below the last
    // copy only.
    SymbolFrame::stack(line, copies, 16 + text.size());
    // The text section begins after the last CR whether or not text follows.
    line.put(SymbolFrame::kQuietZone);
    if (options.human) {
        line.put(SymbolFrame::kTextIndent);
        line.putBytes(text);
    }
    return line.finish();
}

}  // namespace ambrel::barcodes
