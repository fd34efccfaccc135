#include "plugin/ItfEncoder.h"

#include "plugin/CheckRules.h"
#include "plugin/GlyphSet.h"
#include "plugin/SymbolFrame.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace ambrel::barcodes {

namespace {

// Five elements per digit, '2' for a wide one.
constexpr std::string_view kItfDigits[10] = {
    "11221", "21112", "12112", "22111", "11212", "21211", "12211", "11122", "21121", "12121",
};

// Ten 1-unit spaces and three more: 13 units of quiet zone.
constexpr std::string_view kQuietZone = "\xa0\xa0\xa0\xa0\xa0\xa0\xa0\xa0\xa0\xa0)))";
constexpr std::string_view kBearerMark = "\x8c";  // a 5-unit bar

struct ItfRow {
    ItfForm form;
    int fixedDigits = 0;  // digits before the check digit; 0 for any number
    bool bearer = false;
    bool lead = false;
    // The fixed-length forms are shipping-carton symbols, set as tall as the EAN/UPC family.
    RowStep step = RowStep::Coarse;
};

constexpr ItfRow kItfForms[] = {
    {.form = ItfForm::Plain},
    {.form = ItfForm::Bearer, .bearer = true},
    {.form = ItfForm::Lead, .lead = true},
    {.form = ItfForm::Itf14, .fixedDigits = 13, .step = RowStep::Retail},
    {.form = ItfForm::Itf16, .fixedDigits = 15, .step = RowStep::Retail},
    {.form = ItfForm::Itf6, .fixedDigits = 5, .step = RowStep::Retail},
};

const ItfRow& itfRow(ItfForm form) {
    for (const ItfRow& row : kItfForms) {
        if (row.form == form) return row;
    }
    return kItfForms[0];
}

// The letters a leading character may be, as their places in the alphabet.
std::optional<QByteArray> rewriteLead(const QByteArray& data) {
    if (data.isEmpty()) return data;
    const char first = data[0];
    if (isDigit(first)) return "0" + data;
    if (first == 'M' || first == 'N' || first == 'A' || first == 'B' || first == 'Z') {
        return QByteArray::number(first - 'A' + 1).rightJustified(2, '0') + data.mid(1);
    }
    return std::nullopt;
}

// The characters of a pair of characters: the first's bars interleaved with the second's spaces.
// A character that is not a digit writes no element.
std::string pairGlyphs(const GlyphSet& glyphs, char first, char second) {
    std::string out;
    for (std::size_t element = 0; element < 5; ++element) {
        if (isDigit(first)) out.append(glyphs.bar(kItfDigits[first - '0'][element] - '0'));
        if (isDigit(second)) out.append(glyphs.space(kItfDigits[second - '0'][element] - '0'));
    }
    return out;
}

// The hundred digit pairs of each ratio row.
using PairGlyphs = std::array<std::string, 100>;

const PairGlyphs& digitPairs(int ratio) {
    static const std::array<PairGlyphs, 3> rows = [] {
        std::array<PairGlyphs, 3> out;
        for (int row = 0; row < 3; ++row) {
            const GlyphSet glyphs = GlyphSet::twoWidth(row == 0 ? 0 : row == 1 ? 3 : 5);
            for (int pair = 0; pair < 100; ++pair) {
                out[std::size_t(row)][std::size_t(pair)] =
                    pairGlyphs(glyphs, char('0' + pair / 10), char('0' + pair % 10));
            }
        }
        return out;
    }();
    return rows[std::size_t(GlyphSet::twoWidthRow(ratio))];
}

}  // namespace

QByteArray ItfEncoder::prepare(const QByteArray& data, bool check) {
    QByteArray digits = data;
    if (check) {
        if (digits.size() % 2 == 0) digits.prepend('0');
        digits.append(CheckRules::ean(digits));
    } else if (digits.size() % 2 == 1) {
        digits.prepend('0');
    }
    return digits;
}

QByteArray ItfEncoder::encode(ItfForm form, const QByteArray& data, const SymbolOptions& options) {
    const ItfRow& row = itfRow(form);
    QByteArray source = data;
    bool check = options.check;
    if (row.fixedDigits > 0) {
        // A check digit given with the data is replaced by the computed one.
        source = data.left(row.fixedDigits);
        if (source.size() < row.fixedDigits || !CheckRules::allDigits(source)) return {};
        check = true;
    } else if (row.lead) {
        const std::optional<QByteArray> rewritten = rewriteLead(data);
        if (!rewritten) return {};
        source = *rewritten;
    }
    const QByteArray digits = prepare(source, check);
    const GlyphSet glyphs = GlyphSet::twoWidth(options.ratio);
    const PairGlyphs& pairs = digitPairs(options.ratio);

    BarWriter line(digits.size() * 8 + 64);
    if (row.bearer) line.put(kBearerMark);
    line.put(kQuietZone);
    line.put(glyphs.render("1111"));  // start
    for (qsizetype i = 0; i + 1 < digits.size(); i += 2) {
        const char first = digits[i];
        const char second = digits[i + 1];
        if (isDigit(first) && isDigit(second)) {
            line.put(pairs[std::size_t((first - '0') * 10 + (second - '0'))]);
        } else {
            line.put(pairGlyphs(glyphs, first, second));
        }
    }
    line.put(glyphs.render("211"));  // stop
    line.put(kQuietZone);
    if (row.bearer) line.put(kBearerMark);

    SymbolFrame::stack(line, SymbolFrame::copies(row.step, options), 6 + 2 * digits.size());
    if (options.human) {
        // The data as received (or the digits taken), then the check digit; "?" between every two.
        QByteArray shown = row.fixedDigits > 0 ? source : data;
        if (check) shown.append(digits.back());
        line.put(SymbolFrame::kTextIndent);
        for (qsizetype i = 0; i < shown.size(); ++i) {
            if (i > 0) line.put('?');
            line.put(shown[i]);
        }
    }
    return line.finish();
}

}  // namespace ambrel::barcodes
