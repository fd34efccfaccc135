/*
 * Makes a symbol tall by repeating its bar line. copies() derives the count from height and size,
 * stack() ends the line and repeats it, and withText() adds the optional text row and finishes the
 * writer.
 */
#include "plugin/SymbolFrame.h"

#include <algorithm>

namespace ambrel::barcodes {

int SymbolFrame::copies(RowStep step, const SymbolOptions& options) {
    const qint64 wanted = qint64(options.height) * 100000;
    const qint64 line = qint64(step == RowStep::Coarse ? 7055 : 3527) * options.size;
    if (step == RowStep::Retail) return static_cast<int>(std::max<qint64>(1, wanted / line));
    if (2 * line >= wanted) return 0;
    return static_cast<int>(wanted / line - 1);
}

void SymbolFrame::stack(BarWriter& line, int copies, qsizetype extra) {
    line.put('\r');
    line.reserve(line.size() * copies + extra);
    line.repeat(0, copies);
}

QByteArray SymbolFrame::withText(BarWriter& line, RowStep step, const SymbolOptions& options, const QByteArray& text) {
    // The 6 is the length of kTextIndent.
    stack(line, copies(step, options), 6 + text.size());
    if (options.human) {
        line.put(kTextIndent);
        line.putBytes(text);
    }
    return line.finish();
}

QByteArray SymbolFrame::withText(const QByteArray& barLine, RowStep step, const SymbolOptions& options,
                                 const QByteArray& text) {
    const int count = copies(step, options);
    BarWriter line(bytes(barLine.size(), count, 6 + text.size()));
    line.putBytes(barLine);
    return withText(line, step, options, text);
}

}  // namespace ambrel::barcodes
