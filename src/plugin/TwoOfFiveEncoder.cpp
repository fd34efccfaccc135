/*
 * Turns a string of digits into one line of bar-font glyphs: quiet zone, start pattern, five
 * elements for each digit, stop pattern, quiet zone. A row of the form table supplies start and
 * stop and decides whether the digit elements are bars alone or bars and spaces in turn.
 */
#include "plugin/TwoOfFiveEncoder.h"

#include "plugin/CheckRules.h"
#include "plugin/GlyphSet.h"
#include "plugin/SymbolFrame.h"

#include <string_view>

namespace ambrel::barcodes {

namespace {

// Five elements per digit, '2' wide (the digit patterns of every 2 of 5 symbology).
constexpr std::string_view kTwoOfFiveDigits[10] = {
    "11221", "21112", "12112", "22111", "11212", "21211", "12211", "11122", "21121", "12121",
};

struct TwoOfFiveRow {
    TwoOfFiveForm form;
    std::string_view start;  // bar first
    std::string_view stop;
    bool barsOnly;  // the five elements are bars, each followed by a narrow space
};

// A start has an even number of elements and so ends in a space; a stop has an odd number and ends
// in a bar.
constexpr TwoOfFiveRow kTwoOfFiveForms[] = {
    {.form = TwoOfFiveForm::Industrial, .start = "212111", .stop = "21112", .barsOnly = true},
    {.form = TwoOfFiveForm::ShortStart, .start = "1111", .stop = "211", .barsOnly = true},
    {.form = TwoOfFiveForm::Matrix, .start = "211111", .stop = "21111", .barsOnly = false},
};

}  // namespace

QByteArray TwoOfFiveEncoder::encode(TwoOfFiveForm form, const QByteArray& data, const SymbolOptions& options) {
    if (data.isEmpty() || !CheckRules::allDigits(data)) return {};
    // A form without a row of its own would be drawn as the first one.
    const TwoOfFiveRow* row = &kTwoOfFiveForms[0];
    for (const TwoOfFiveRow& candidate : kTwoOfFiveForms) {
        if (candidate.form == form) row = &candidate;
    }
    const GlyphSet glyphs = GlyphSet::twoWidth(options.ratio);
    const std::string_view narrowSpace = glyphs.space(GlyphSet::kNarrow);
    BarWriter line(data.size() * 12 + 48);
    line.put(SymbolFrame::kQuietZone);
    line.put(glyphs.render(row->start));
    for (char c : data) {
        const std::string_view pattern = kTwoOfFiveDigits[c - '0'];
        if (row->barsOnly) {
            // Digit 1, 21112, becomes five bars, the first and last wide.
            for (char width : pattern) {
                line.put(glyphs.bar(width - '0'));
                line.put(narrowSpace);
            }
        } else {
            line.put(glyphs.render(pattern));
            // The five elements end in a bar, so a space must part them from the next digit or the
            // stop.
            line.put(narrowSpace);
        }
    }
    line.put(glyphs.render(row->stop));
    line.put(SymbolFrame::kQuietZone);
    return SymbolFrame::withText(line, RowStep::Coarse, options, data);
}

}  // namespace ambrel::barcodes
