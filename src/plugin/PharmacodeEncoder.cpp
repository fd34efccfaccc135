/*
 * Turns each blank-separated number into a row of narrow and wide bars and sets the symbols side
 * by side on one line, with a single quiet zone between neighbours. One unusable number makes the
 * whole result empty.
 */
#include "plugin/PharmacodeEncoder.h"

#include "plugin/CheckRules.h"
#include "plugin/SymbolFrame.h"

#include <QList>

#include <algorithm>

namespace ambrel::barcodes {

QByteArray PharmacodeEncoder::bars(int number) {
    if (number < 3 || number > 131070) return {};
    // An even number ends in a wide bar, an odd one in a narrow bar; the rest is read the same way.
    QByteArray out;
    // The last bar comes out first, hence the reversal below. For 10: W leaves 4, W leaves 1, N
    // leaves 0, which reversed gives "NWW".
    while (number > 0) {
        if (number % 2 == 0) {
            out.append('W');
            number = (number - 2) / 2;
        } else {
            out.append('N');
            number = (number - 1) / 2;
        }
    }
    std::reverse(out.begin(), out.end());
    return out;
}

QByteArray PharmacodeEncoder::encode(const QByteArray& data, const SymbolOptions& options) {
    const QList<QByteArray> numbers = data.split(' ');
    QByteArray line = SymbolFrame::kQuietZone;
    bool any = false;
    for (const QByteArray& number : numbers) {
        if (number.isEmpty()) continue;
        // Six digits at most keep toInt within range; leading zeros count towards the six.
        if (number.size() > 6 || !CheckRules::allDigits(number)) return {};
        const QByteArray pattern = bars(number.toInt());
        if (pattern.isEmpty()) return {};
        for (qsizetype i = 0; i < pattern.size(); ++i) {
            if (i > 0) line.append(':');  // 2 modules
            line.append(pattern[i] == 'W' ? '\xca' : '\xbe');
        }
        line.append(SymbolFrame::kQuietZone);
        any = true;
    }
    // Empty data or nothing but blanks gives no symbol.
    if (!any) return {};
    return SymbolFrame::withText(line, RowStep::Coarse, options, data);
}

}  // namespace ambrel::barcodes
