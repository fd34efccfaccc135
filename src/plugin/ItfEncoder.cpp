#include "plugin/ItfEncoder.h"

#include "plugin/EanEncoder.h"
#include "plugin/GlyphSet.h"
#include "plugin/SymbolFrame.h"

#include <string_view>

namespace ambrel::barcodes {

namespace {

// Five elements per digit, '2' for a wide one.
constexpr std::string_view kDigits[10] = {
    "11221", "21112", "12112", "22111", "11212", "21211", "12211", "11122", "21121", "12121",
};

// Ten 1-unit spaces and three more: 13 units of quiet zone.
constexpr std::string_view kQuietZone = "\xa0\xa0\xa0\xa0\xa0\xa0\xa0\xa0\xa0\xa0)))";

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

QByteArray ItfEncoder::prepare(const QByteArray& data, bool check) {
    QByteArray digits = data;
    if (check) {
        if (digits.size() % 2 == 0) digits.prepend('0');
        digits.append(EanEncoder::checkDigit(digits));
    } else if (digits.size() % 2 == 1) {
        digits.prepend('0');
    }
    return digits;
}

QByteArray ItfEncoder::encode(const QByteArray& data, const SymbolOptions& options) {
    const QByteArray digits = prepare(data, options.check);
    const GlyphSet glyphs = GlyphSet::twoWidth(options.ratio);

    QByteArray line;
    line.reserve(digits.size() * 5 + 40);
    line.append(kQuietZone);
    glyphs.pattern(line, "1111");  // start
    for (qsizetype i = 0; i + 1 < digits.size(); i += 2) {
        const char first = digits[i];
        const char second = digits[i + 1];
        for (std::size_t element = 0; element < 5; ++element) {
            // A character that is not a digit writes no element.
            if (isDigit(first)) glyphs.bar(line, kDigits[first - '0'][element] - '0');
            if (isDigit(second)) glyphs.space(line, kDigits[second - '0'][element] - '0');
        }
    }
    glyphs.pattern(line, "211");  // stop
    line.append(kQuietZone);

    QByteArray result = SymbolFrame::stack(line, SymbolFrame::copies(RowStep::Coarse, options), 6 + 2 * digits.size());
    if (options.human) {
        // The data as received, then the check digit; "?" between every two characters.
        QByteArray shown = data;
        if (options.check) shown.append(digits.back());
        result.append(SymbolFrame::kTextIndent);
        for (qsizetype i = 0; i < shown.size(); ++i) {
            if (i > 0) result.append('?');
            result.append(shown[i]);
        }
    }
    return result;
}

}  // namespace ambrel::barcodes
