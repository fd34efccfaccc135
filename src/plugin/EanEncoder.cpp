#include "plugin/EanEncoder.h"

#include "plugin/BarFont.h"
#include "plugin/BookNumbers.h"
#include "plugin/CheckRules.h"
#include "plugin/EanAddOn.h"
#include "plugin/EanDigits.h"
#include "plugin/GlyphSet.h"
#include "plugin/SymbolFrame.h"
#include "plugin/UpcE.h"

#include <array>
#include <cstring>
#include <initializer_list>
#include <optional>
#include <string_view>

namespace ambrel::barcodes {

namespace {

enum class Layout { Ean13, UpcA, UpcE, Ean8 };
enum class Header { None, Isbn, Issn, Ismn, Label };

struct EanRow {
    EanForm form;
    int dataLength = 0;          // characters taken from the data
    std::string_view head = "";  // digits put in front
    std::string_view tail = "";  // digits put after
    Layout layout = Layout::Ean13;
    Header header = Header::None;
    std::string_view label = "";  // the words of a store's header
};

constexpr EanRow kEanForms[] = {
    {.form = EanForm::Ean13, .dataLength = 12},
    {.form = EanForm::UpcA, .dataLength = 11, .head = "0", .layout = Layout::UpcA},
    {.form = EanForm::UpcE, .layout = Layout::UpcE},
    {.form = EanForm::Ean8, .dataLength = 7, .layout = Layout::Ean8},
    {.form = EanForm::Isbn, .dataLength = 9, .head = "978"},
    {.form = EanForm::Ismn, .dataLength = 9, .head = "979"},
    {.form = EanForm::Issn, .dataLength = 7, .head = "977", .tail = "00"},
    {.form = EanForm::IsbnHeader, .dataLength = 9, .head = "978", .header = Header::Isbn},
    {.form = EanForm::IsmnHeader, .dataLength = 9, .head = "979", .header = Header::Ismn},
    {.form = EanForm::IssnHeader, .dataLength = 7, .head = "977", .tail = "00", .header = Header::Issn},
    {.form = EanForm::ItemCode, .dataLength = 5, .head = "5015025", .header = Header::Label, .label = "Item Code:"},
    {.form = EanForm::WhSmith8, .dataLength = 5, .head = "00", .layout = Layout::Ean8},
    {.form = EanForm::Plus, .dataLength = 12, .header = Header::Label, .label = "Plus"},
    {.form = EanForm::Pip, .dataLength = 12, .header = Header::Label, .label = "PIP"},
};

// Sets of digits 2 to 7 of an EAN-13 symbol by its first digit ('B' marks set B).
constexpr std::string_view kParity[10] = {
    "AAAAAA", "AABABB", "AABBAB", "AABBBA", "ABAABB", "ABBAAB", "ABBBAA", "ABABAB", "ABABBA", "ABBABA",
};

// The digits a symbol carries, check digit included: thirteen at most, so they stay off the heap.
class Digits {
public:
    void append(std::string_view digits) {
        std::memcpy(bytes_.data() + size_, digits.data(), digits.size());
        size_ += qsizetype(digits.size());
    }
    void append(char digit) { bytes_[std::size_t(size_++)] = digit; }

    char operator[](qsizetype i) const { return bytes_[std::size_t(i)]; }
    // The digits for the rules that read a byte array; valid while this object lives.
    QByteArray bytes() const { return QByteArray::fromRawData(bytes_.data(), size_); }

    static constexpr qsizetype kCapacity = 16;

private:
    std::array<char, kCapacity> bytes_{};
    qsizetype size_ = 0;
};

constexpr bool digitsFit() {
    for (const EanRow& row : kEanForms) {
        if (qsizetype(row.head.size()) + row.dataLength + qsizetype(row.tail.size()) + 1 > Digits::kCapacity) {
            return false;
        }
    }
    return true;
}
static_assert(digitsFit(), "every form's digits fit their buffer");

constexpr bool fourGlyphsEach() {
    for (const auto* table : {EanDigits::kSetA, EanDigits::kSetB, EanDigits::kSetC}) {
        for (int digit = 0; digit < 10; ++digit) {
            if (table[digit].size() != EanDigits::kGlyphs) return false;
        }
    }
    return true;
}
static_assert(fourGlyphsEach(), "every digit is four characters, copied as one block");

// The bar line, written where the symbol's bytes begin, and where its guard bars stand so that
// the text row can lengthen them.
class BarLine {
public:
    explicit BarLine(BarWriter& writer) : writer_(writer) {}

    void margin(std::string_view glyphs) { writer_.put(glyphs); }
    void guard(bool centre, std::string_view glyphs) {
        auto& positions = centre ? centreGuards : edgeGuards;
        const qsizetype start = writer_.size();
        std::memcpy(writer_.claim(qsizetype(glyphs.size())), glyphs.data(), glyphs.size());
        for (std::size_t i = 0; i < glyphs.size(); ++i) {
            if (glyphs[i] == EanDigits::kGuardBar) positions.at[positions.count++] = start + qsizetype(i);
        }
    }
    // Digits from..to of `digits`, each in the set `sets` names for it (set C when empty).
    void digits(const Digits& source, qsizetype from, qsizetype to, std::string_view sets) {
        char* out = writer_.claim(EanDigits::kGlyphs * (to - from));
        for (qsizetype i = from; i < to; ++i, out += EanDigits::kGlyphs) {
            const char set = sets.empty() ? 'C' : sets[static_cast<std::size_t>(i - from)];
            std::memcpy(out, EanDigits::glyphs(set, source[i]).data(), EanDigits::kGlyphs);
        }
    }
    void append(const QByteArray& glyphs) { writer_.putBytes(glyphs); }

    // Guard bars of one kind: the two or three bars of each guard, at most two guards.
    struct Positions {
        qsizetype at[6] = {};
        int count = 0;
    };
    Positions edgeGuards;
    Positions centreGuards;

private:
    BarWriter& writer_;
};

// The longest bar line without an add-on (EAN-13's), and room for the text row and a header.
constexpr qsizetype kLongestLine = 67;
constexpr qsizetype kTextRoom = 80;

constexpr std::string_view kEdgeGuard = "\xbe;\xbe";
constexpr std::string_view kCentreGuard = ";\xbe;\xbe;";
constexpr std::string_view kUpcEEndGuard = ";\xbe;\xbe;\xbe";

void ean13Line(BarLine& line, const Digits& digits) {
    line.margin("?=;;;;");  // 11 modules of light margin
    line.guard(false, kEdgeGuard);
    line.digits(digits, 1, 7, kParity[digits[0] - '0']);
    line.guard(true, kCentreGuard);
    line.digits(digits, 7, 13, {});
    line.guard(false, kEdgeGuard);
    line.margin("?=");  // 7 modules
}

void ean8Line(BarLine& line, const Digits& digits) {
    line.margin("?=");
    line.guard(false, kEdgeGuard);
    line.digits(digits, 0, 4, "AAAA");
    line.guard(true, kCentreGuard);
    line.digits(digits, 4, 8, {});
    line.guard(false, kEdgeGuard);
    line.margin("?=");
}

// Number system 0, six digits, check digit: only the six are drawn, in the sets the check selects.
void upcELine(BarLine& line, const Digits& digits) {
    line.margin("?=;;");  // 9 modules
    line.guard(false, kEdgeGuard);
    line.digits(digits, 1, 7, UpcE::parity(digits[7]));
    line.guard(false, kUpcEEndGuard);
    line.margin("?=");
}

// The text row of each layout: a letter stands for a digit of the symbol ("a" the first), the
// rest are the font's spaces and the light-margin marks. UPC-A shows the eleven digits of its data
// and the check digit; UPC-E its number system and check digit in the margins.
std::string_view textPattern(Layout layout) {
    switch (layout) {
        case Layout::Ean8:
            return ">;;;abcd;;;;;efgh;;;<";
        case Layout::UpcA:
            return "b;;;;;;;;?:;cdefg;;;;hijkl?:;;;;m";
        case Layout::UpcE:
            return "a;;;;;bcdefg;;;;;;h";
        case Layout::Ean13:
            break;
    }
    return "a;;;;;;;bcdefg;;;;;hijklm;;;<";
}

void textRow(BarWriter& text, Layout layout, const Digits& digits) {
    const std::string_view pattern = textPattern(layout);
    char* out = text.claim(qsizetype(pattern.size()));
    for (char c : pattern) *out++ = c >= 'a' && c <= 'z' ? digits[c - 'a'] : c;
}

QByteArray headerOf(const EanRow& row, const Digits& digits, const QByteArray& taken) {
    switch (row.header) {
        case Header::Isbn:
            return BookNumbers::isbn(taken);
        case Header::Issn:
            return BookNumbers::issn(taken);
        case Header::Ismn:
            return BookNumbers::ismn(QByteArray(digits.bytes().constData(), 12));
        case Header::Label:
            return QByteArray(row.label.data(), qsizetype(row.label.size())) + ' ' + taken;
        case Header::None:
            break;
    }
    return {};
}

const EanRow& eanRow(EanForm form) {
    for (const EanRow& row : kEanForms) {
        if (row.form == form) return row;
    }
    return kEanForms[0];
}

// UPC-E data: the six digits (with or without number system 0 in front and the check digit
// after), or the UPC-A number they stand for (with or without its check digit). The result is
// number system, six digits and check digit.
std::optional<QByteArray> upcEDigits(const QByteArray& data) {
    if (!CheckRules::allDigits(data)) return std::nullopt;
    QByteArray six;
    switch (data.size()) {
        case 6:
            six = data;
            break;
        case 7:
        case 8:
            if (data[0] != '0') return std::nullopt;
            six = data.mid(1, 6);
            break;
        case 11:
        case 12: {
            const std::optional<QByteArray> suppressed = UpcE::suppress(data.left(11));
            if (!suppressed) return std::nullopt;
            six = *suppressed;
            break;
        }
        default:
            return std::nullopt;
    }
    return "0" + six + CheckRules::ean(UpcE::expand(six));
}

// The digits the symbol carries, check digit included; nothing when the data cannot make them.
std::optional<Digits> digitsOf(const EanRow& row, const QByteArray& data) {
    Digits digits;
    if (row.layout == Layout::UpcE) {
        const std::optional<QByteArray> upcE = upcEDigits(data);
        if (!upcE) return std::nullopt;
        digits.append(std::string_view(upcE->constData(), std::size_t(upcE->size())));
        return digits;
    }
    if (data.size() < row.dataLength) return std::nullopt;
    const std::string_view taken(data.constData(), std::size_t(row.dataLength));
    if (!CheckRules::allDigits(QByteArray::fromRawData(taken.data(), row.dataLength))) return std::nullopt;
    digits.append(row.head);
    digits.append(taken);
    digits.append(row.tail);
    digits.append(CheckRules::ean(digits.bytes()));
    return digits;
}

}  // namespace

QByteArray EanEncoder::encode(EanForm form, const QByteArray& data, const SymbolOptions& options) {
    const EanRow& row = eanRow(form);
    const std::optional<Digits> digits = digitsOf(row, data);
    if (!digits) return {};
    const bool addOn = !options.addOn.isEmpty();
    if (addOn && (row.layout == Layout::Ean8 || !EanAddOn::valid(options.addOn))) return {};

    const int extraGap = row.layout == Layout::UpcA ? EanAddOn::kUpcAExtraGap : 0;
    const QByteArray supplement = addOn ? EanAddOn::bars(options.addOn, extraGap) : QByteArray();
    const int copies = SymbolFrame::copies(RowStep::Retail, options);
    BarWriter writer(SymbolFrame::bytes(kLongestLine + supplement.size(), copies, kTextRoom + supplement.size()));
    BarLine line(writer);
    switch (row.layout) {
        case Layout::Ean8:
            ean8Line(line, *digits);
            break;
        case Layout::UpcE:
            upcELine(line, *digits);
            break;
        case Layout::Ean13:
        case Layout::UpcA:
            ean13Line(line, *digits);
            break;
    }
    if (addOn) line.append(supplement);
    const qsizetype lineBytes = writer.size();
    SymbolFrame::stack(writer, copies);
    if (!options.human) return writer.finish();

    // The last copy gets long guard bars, and the text follows it.
    char* lastCopy = writer.at(writer.size() - lineBytes - 1);
    for (int i = 0; i < line.centreGuards.count; ++i) lastCopy[line.centreGuards.at[i]] = BarFont::kLongGuard;
    if (row.layout != Layout::UpcA) {
        for (int i = 0; i < line.edgeGuards.count; ++i) lastCopy[line.edgeGuards.at[i]] = BarFont::kLongGuard;
    }
    textRow(writer, row.layout, *digits);
    if (addOn) writer.putBytes(EanAddOn::text(options.addOn, extraGap));
    if (row.header != Header::None) {
        writer.put('\r');
        writer.putBytes(headerOf(row, *digits, data.left(row.dataLength)));
    }
    return writer.finish();
}

}  // namespace ambrel::barcodes
