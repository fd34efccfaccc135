#include "plugin/EanEncoder.h"

#include "plugin/BarFont.h"
#include "plugin/GlyphSet.h"
#include "plugin/SymbolFrame.h"

#include <string_view>

namespace ambrel::barcodes {

namespace {

struct FormRow {
    EanForm form;
    int dataLength;         // characters taken from the data
    std::string_view head;  // digits put in front
    std::string_view tail;  // digits put after
    bool eight;             // EAN-8 layout, else EAN-13
};

constexpr FormRow kForms[] = {
    {EanForm::Ean13, 12, "", "", false},  {EanForm::UpcA, 11, "0", "", false},  {EanForm::Ean8, 7, "", "", true},
    {EanForm::Isbn, 9, "978", "", false}, {EanForm::Ismn, 9, "979", "", false}, {EanForm::Issn, 7, "977", "00", false},
};

// The four elements of each digit: space, bar, space, bar in sets A and B; bar, space, bar,
// space in set C. 190 and 214 are one-module bars, 196, 220 and 227 two, 202 and 232 three,
// 208 four.
constexpr std::string_view kSetA[10] = {
    "=\xc4;\xbe", "+\xdc+\xd6", "+\xd6+\xdc", ";\xd0;\xbe", ";\xbe=\xc4",
    ";\xc4=\xbe", ";\xbe;\xd0", ".\xe8.\xe3", ".\xe3.\xe8", "=\xbe;\xc4",
};
constexpr std::string_view kSetB[10] = {
    ";\xbe:\xca", ".\xe3*\xe3", "*\xe3.\xe3", ";\xbe?\xbe", ":\xca;\xbe",
    ";\xca:\xbe", "?\xbe;\xbe", "+\xd6,\xd6", ",\xd6+\xd6", ":\xbe;\xca",
};
constexpr std::string_view kSetC[10] = {
    "\xca:\xbe;", "\xe3*\xe3.", "\xe3.\xe3*", "\xbe?\xbe;", "\xbe;\xca:",
    "\xbe:\xca;", "\xbe;\xbe?", "\xd6,\xd6+", "\xd6+\xd6,", "\xca;\xbe:",
};

// Sets of digits 2 to 7 of an EAN-13 symbol by its first digit ('B' marks set B).
constexpr std::string_view kParity[10] = {
    "AAAAAA", "AABABB", "AABBAB", "AABBBA", "ABAABB", "ABBAAB", "ABBBAA", "ABABAB", "ABABBA", "ABBABA",
};

constexpr char kGuardBar = char(190);

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The bar line, and where its guard bars stand so that the text row can lengthen them.
class BarLine {
public:
    BarLine() : writer_(80) {}

    void margin(std::string_view glyphs) { put(glyphs); }
    void guard(bool centre, std::string_view glyphs) {
        for (char c : glyphs) {
            if (c == kGuardBar) {
                auto& positions = centre ? centreGuards : edgeGuards;
                positions.at[positions.count++] = length_;
            }
            put(c);
        }
    }
    void digits(const QByteArray& source, qsizetype from, qsizetype to, std::string_view sets) {
        for (qsizetype i = from; i < to; ++i) {
            const char c = source[i];
            if (!isDigit(c)) continue;  // writes no bars
            const char set = sets.empty() ? 'C' : sets[static_cast<std::size_t>(i - from)];
            const std::string_view* table = set == 'A' ? kSetA : set == 'B' ? kSetB : kSetC;
            put(table[c - '0']);
        }
    }
    QByteArray finish() { return writer_.finish(); }

    // Guard bars of one kind: two per guard, at most two guards.
    struct Positions {
        qsizetype at[4] = {};
        int count = 0;
    };
    Positions edgeGuards;
    Positions centreGuards;

private:
    void put(std::string_view glyphs) {
        writer_.put(glyphs);
        length_ += qsizetype(glyphs.size());
    }
    void put(char c) {
        writer_.put(c);
        ++length_;
    }

    BarWriter writer_;
    qsizetype length_ = 0;
};

constexpr std::string_view kEdgeGuard = "\xbe;\xbe";
constexpr std::string_view kCentreGuard = ";\xbe;\xbe;";

void ean13Line(BarLine& line, const QByteArray& digits) {
    line.margin("?=;;;;");  // 11 modules of light margin
    line.guard(false, kEdgeGuard);
    const std::string_view parity = isDigit(digits[0]) ? kParity[digits[0] - '0'] : kParity[0];
    line.digits(digits, 1, 7, parity);
    line.guard(true, kCentreGuard);
    line.digits(digits, 7, 13, {});
    line.guard(false, kEdgeGuard);
    line.margin("?=");  // 7 modules
}

void ean8Line(BarLine& line, const QByteArray& digits) {
    line.margin("?=");
    line.guard(false, kEdgeGuard);
    line.digits(digits, 0, 4, "AAAA");
    line.guard(true, kCentreGuard);
    line.digits(digits, 4, 8, {});
    line.guard(false, kEdgeGuard);
    line.margin("?=");
}

std::string_view view(const QByteArray& bytes, qsizetype from, qsizetype length) {
    return std::string_view(bytes.constData() + from, std::size_t(length));
}

void textRow(BarWriter& text, EanForm form, const QByteArray& digits, const QByteArray& data) {
    switch (form) {
        case EanForm::Ean8:
            text.put(">;;;");
            text.put(view(digits, 0, 4));
            text.put(";;;;;");
            text.put(view(digits, 4, 4));
            text.put(";;;<");
            break;
        case EanForm::UpcA:
            // The digits of the data as given, then the computed check digit.
            text.put(view(data, 0, 1));
            text.put(";;;;;;;;?:;");
            text.put(view(data, 1, 5));
            text.put(";;;;");
            text.put(view(data, 6, 5));
            text.put("?:;;;;");
            text.put(digits.back());
            break;
        default:
            text.put(view(digits, 0, 1));
            text.put(";;;;;;;");
            text.put(view(digits, 1, 6));
            text.put(";;;;;");
            text.put(view(digits, 7, 6));
            text.put(";;;<");
            break;
    }
}

}  // namespace

char EanEncoder::checkDigit(const QByteArray& digits) {
    int sum = 0;
    int weight = 3;
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        sum += weight * (static_cast<unsigned char>(digits[i]) - '0');
        weight = 4 - weight;
    }
    const int rest = ((sum % 10) + 10) % 10;
    return static_cast<char>('0' + (rest == 0 ? 0 : 10 - rest));
}

QByteArray EanEncoder::encode(EanForm form, const QByteArray& data, const SymbolOptions& options) {
    const FormRow* row = &kForms[0];
    for (const FormRow& candidate : kForms) {
        if (candidate.form == form) row = &candidate;
    }
    if (data.size() < row->dataLength) return {};

    QByteArray digits;
    digits.reserve(14);
    digits.append(QByteArrayView(row->head.data(), qsizetype(row->head.size())));
    digits.append(data.constData(), row->dataLength);
    digits.append(QByteArrayView(row->tail.data(), qsizetype(row->tail.size())));
    digits.append(checkDigit(digits));

    BarLine line;
    row->eight ? ean8Line(line, digits) : ean13Line(line, digits);
    const QByteArray bars = line.finish();
    const int copies = SymbolFrame::copies(RowStep::Retail, options);
    QByteArray result = SymbolFrame::stack(bars, copies, 40);
    if (!options.human) return result;

    // The last copy gets long guard bars, and the text follows it.
    char* lastCopy = result.data() + result.size() - bars.size() - 1;
    for (int i = 0; i < line.centreGuards.count; ++i) lastCopy[line.centreGuards.at[i]] = BarFont::kLongGuard;
    if (form != EanForm::UpcA) {
        for (int i = 0; i < line.edgeGuards.count; ++i) lastCopy[line.edgeGuards.at[i]] = BarFont::kLongGuard;
    }
    BarWriter text(40);
    textRow(text, form, digits, data);
    result.append(text.finish());
    return result;
}

}  // namespace ambrel::barcodes
