#include "plugin/SymbolFrame.h"

#include <algorithm>
#include <cstring>

namespace ambrel::barcodes {

int SymbolFrame::copies(RowStep step, const SymbolOptions& options) {
    const qint64 wanted = qint64(options.height) * 100000;
    const qint64 line = qint64(step == RowStep::Coarse ? 7055 : 3527) * options.size;
    if (step == RowStep::Retail) return static_cast<int>(std::max<qint64>(1, wanted / line));
    if (2 * line >= wanted) return 0;
    return static_cast<int>(wanted / line - 1);
}

QByteArray SymbolFrame::stack(const QByteArray& barLine, int copies, qsizetype extra) {
    const qsizetype line = barLine.size() + 1;
    QByteArray result;
    result.reserve(line * (copies + 1) + extra);
    result.resize(line * (copies + 1));
    char* at = result.data();
    std::memcpy(at, barLine.constData(), std::size_t(barLine.size()));
    at[barLine.size()] = '\r';
    for (int i = 1; i <= copies; ++i) std::memcpy(at + i * line, at, std::size_t(line));
    return result;
}

QByteArray SymbolFrame::withText(const QByteArray& barLine, RowStep step, const SymbolOptions& options,
                                 const QByteArray& text) {
    QByteArray result = stack(barLine, copies(step, options), 6 + text.size());
    if (options.human) result.append(kTextIndent).append(text);
    return result;
}

}  // namespace ambrel::barcodes
