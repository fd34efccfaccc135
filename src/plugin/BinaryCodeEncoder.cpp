/*
 * Writes a decimal number as one bar per binary digit between two quiet zones, and passes the
 * digits on as given for the text.
 */
#include "plugin/BinaryCodeEncoder.h"

#include "plugin/CheckRules.h"
#include "plugin/SymbolFrame.h"

namespace ambrel::barcodes {

QByteArray BinaryCodeEncoder::bits(quint64 number) {
    QByteArray out;
    // 6 yields 0, 1, 1 from its low end; prepending turns that into 110.
    for (; number != 0; number >>= 1) out.prepend((number & 1) != 0 ? '1' : '0');
    return out;
}

QByteArray BinaryCodeEncoder::encode(const QByteArray& data, const SymbolOptions& options) {
    // The digit test is needed because toULongLong would also take a plus sign or surrounding
    // spaces.
    if (data.isEmpty() || !CheckRules::allDigits(data)) return {};
    bool fits = false;
    const quint64 number = data.toULongLong(&fits);
    if (!fits || number == 0) return {};
    const QByteArray bitString = bits(number);
    QByteArray line = SymbolFrame::kQuietZone;
    for (char bit : bitString) line.append(bit == '1' ? "\xca:" : "\xbe:");  // 3 or 1 modules, then 2
    line.append(SymbolFrame::kQuietZone);
    return SymbolFrame::withText(line, RowStep::Coarse, options, data);
}

}  // namespace ambrel::barcodes
