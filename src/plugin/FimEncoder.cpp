#include "plugin/FimEncoder.h"

#include "plugin/SymbolFrame.h"

#include <string_view>

namespace ambrel::barcodes {

namespace {

// The bar positions of marks A to D (USPS Domestic Mail Manual).
constexpr std::string_view kMarks[4] = {"110010011", "101101101", "110101011", "111010111"};

}  // namespace

QByteArray FimEncoder::encode(const QByteArray& data, const SymbolOptions& options) {
    if (data.size() != 1 || data[0] < 'A' || data[0] > 'D') return {};
    const std::string_view mark = kMarks[data[0] - 'A'];
    QByteArray line = SymbolFrame::kQuietZone;
    for (std::size_t i = 0; i < mark.size(); ++i) {
        if (i > 0) line.append(';');  // the space between two positions
        line.append(mark[i] == '1' ? '\xbe' : ';');
    }
    line.append(SymbolFrame::kQuietZone);
    SymbolOptions plain = options;
    plain.human = false;
    return SymbolFrame::withText(line, RowStep::Coarse, plain, {});
}

}  // namespace ambrel::barcodes
