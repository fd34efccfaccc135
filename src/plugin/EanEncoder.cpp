#include "plugin/EanEncoder.h"

#include "plugin/BarFont.h"
#include "plugin/SymbolFrame.h"

#include <string_view>
#include <vector>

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
    {EanForm::Ean13, 12, "", "", false}, {EanForm::UpcA, 11, "0", "", false},
    {EanForm::Ean8, 7, "", "", true},    {EanForm::Isbn, 9, "978", "", false},
    {EanForm::Ismn, 9, "979", "", false}, {EanForm::Issn, 7, "977", "00", false},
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
struct BarLine {
    QByteArray bytes;
    std::vector<qsizetype> edgeGuards;
    std::vector<qsizetype> centreGuards;

    void guard(std::vector<qsizetype>& positions, std::string_view glyphs) {
        for (char c : glyphs) {
            if (c == kGuardBar) positions.push_back(bytes.size());
            bytes.append(c);
        }
    }
    void digits(const QByteArray& source, qsizetype from, qsizetype to, std::string_view sets) {
        for (qsizetype i = from; i < to; ++i) {
            const char c = source[i];
            if (!isDigit(c)) continue;  // writes no bars
            const char set = sets.empty() ? 'C' : sets[static_cast<std::size_t>(i - from)];
            const std::string_view* table = set == 'A' ? kSetA : set == 'B' ? kSetB : kSetC;
            bytes.append(table[c - '0']);
        }
    }
};

constexpr std::string_view kEdgeGuard = "\xbe;\xbe";
constexpr std::string_view kCentreGuard = ";\xbe;\xbe;";

BarLine ean13Line(const QByteArray& digits) {
    BarLine line;
    line.bytes.append("?=;;;;");  // 11 modules of light margin
    line.guard(line.edgeGuards, kEdgeGuard);
    const std::string_view parity = isDigit(digits[0]) ? kParity[digits[0] - '0'] : kParity[0];
    line.digits(digits, 1, 7, parity);
    line.guard(line.centreGuards, kCentreGuard);
    line.digits(digits, 7, 13, {});
    line.guard(line.edgeGuards, kEdgeGuard);
    line.bytes.append("?=");  // 7 modules
    return line;
}

BarLine ean8Line(const QByteArray& digits) {
    BarLine line;
    line.bytes.append("?=");
    line.guard(line.edgeGuards, kEdgeGuard);
    line.digits(digits, 0, 4, "AAAA");
    line.guard(line.centreGuards, kCentreGuard);
    line.digits(digits, 4, 8, {});
    line.guard(line.edgeGuards, kEdgeGuard);
    line.bytes.append("?=");
    return line;
}

QByteArray textRow(EanForm form, const QByteArray& digits, const QByteArray& data) {
    QByteArray text;
    switch (form) {
        case EanForm::Ean8:
            text.append(">;;;").append(digits.mid(0, 4)).append(";;;;;").append(digits.mid(4, 4)).append(";;;<");
            break;
        case EanForm::UpcA:
            // The digits of the data as given, then the computed check digit.
            text.append(data.mid(0, 1)).append(";;;;;;;;").append("?:;").append(data.mid(1, 5));
            text.append(";;;;").append(data.mid(6, 5)).append("?:;").append(";;;").append(digits.right(1));
            break;
        default:
            text.append(digits.mid(0, 1)).append(";;;;;;;").append(digits.mid(1, 6)).append(";;;;;");
            text.append(digits.mid(7, 6)).append(";;;<");
            break;
    }
    return text;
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
    digits.append(row->head).append(data.left(row->dataLength)).append(row->tail);
    digits.append(checkDigit(digits));

    const BarLine line = row->eight ? ean8Line(digits) : ean13Line(digits);
    const int copies = SymbolFrame::copies(RowStep::Retail, options);
    QByteArray result = SymbolFrame::stack(line.bytes, copies, 40);
    if (!options.human) return result;

    // The last copy gets long guard bars, and the text follows it.
    const qsizetype lastCopy = result.size() - line.bytes.size() - 1;
    for (qsizetype position : line.centreGuards) result[lastCopy + position] = BarFont::kLongGuard;
    if (form != EanForm::UpcA) {
        for (qsizetype position : line.edgeGuards) result[lastCopy + position] = BarFont::kLongGuard;
    }
    result.append(textRow(form, digits, data));
    return result;
}

}  // namespace ambrel::barcodes
