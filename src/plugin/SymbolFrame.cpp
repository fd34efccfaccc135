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

QByteArray SymbolFrame::stack(const QByteArray& barLine, int copies, qsizetype extra) {
    QByteArray result;
    result.reserve((barLine.size() + 1) * (copies + 1) + extra);
    for (int i = 0; i <= copies; ++i) {
        result.append(barLine);
        result.append('\r');
    }
    return result;
}

}  // namespace ambrel::barcodes
