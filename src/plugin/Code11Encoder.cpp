/*
 * Draws a Code 11 symbol by looking up a five-element pattern for every character and rendering it
 * in the widths chosen by the ratio option. The line is built from margin to margin and handed to
 * SymbolFrame with the data as its text, but a single character without a pattern drops everything
 * drawn so far.
 */
#include "plugin/Code11Encoder.h"

#include "plugin/GlyphSet.h"
#include "plugin/SymbolFrame.h"

#include <string_view>

namespace ambrel::barcodes {

namespace {

// Bar, space, bar, space, bar; '2' wide.
constexpr std::string_view kCode11Digits[10] = {"11112", "21112", "12112", "22111", "11212",
                                                "21211", "12211", "11122", "21121", "21111"};
constexpr std::string_view kDash = "11211";
constexpr std::string_view kCode11StartStop = "11221";

std::string_view patternOf(char c) {
    if (c >= '0' && c <= '9') return kCode11Digits[c - '0'];
    if (c == '-') return kDash;
    if (c == '*') return kCode11StartStop;
    return {};
}

}  // namespace

QByteArray Code11Encoder::encode(const QByteArray& data, const SymbolOptions& options) {
    const GlyphSet glyphs = GlyphSet::twoWidth(options.ratio);
    const std::string_view gap = glyphs.space(GlyphSet::kNarrow);
    BarWriter line(data.size() * 8 + 48);
    line.put(SymbolFrame::kQuietZone);
    line.put(glyphs.render(kCode11StartStop));
    // Each pattern begins and ends with a bar, so without this narrow space two neighbouring bars
    // would merge.
    line.put(gap);
    for (char c : data) {
        const std::string_view pattern = patternOf(c);
        if (pattern.empty()) return {};
        line.put(glyphs.render(pattern));
        line.put(gap);
    }
    line.put(glyphs.render(kCode11StartStop));
    line.put(SymbolFrame::kQuietZone);
    return SymbolFrame::withText(line, RowStep::Coarse, options, data);
}

}  // namespace ambrel::barcodes
