#pragma once

#include "plugin/SymbolOptions.h"

#include <QByteArray>

namespace ambrel::barcodes {

// How far apart the copies of the bar line are: the row step of the symbology.
enum class RowStep {
    Retail,  // EAN and UPC: at least one copy
    Fine,    // Code 93 and Plessey
    Coarse,  // ITF, Code 39, Code 128 and Codabar
};

// The rows of a bar-font string: the bar line, then copies of it, each ending in CR, so that the
// printed symbol is as tall as the height setting asks at the size setting.
class SymbolFrame {
public:
    static int copies(RowStep step, const SymbolOptions& options);

    // The bar line, CR, and `copies` copies each followed by CR; room is kept for `extra` bytes.
    static QByteArray stack(const QByteArray& barLine, int copies, qsizetype extra = 0);

    // The rows of a one-dimensional symbol whose text row is six one-module spaces and the text.
    static QByteArray withText(const QByteArray& barLine, RowStep step, const SymbolOptions& options,
                               const QByteArray& text);

    // The text row's lead-in of the one-dimensional symbologies: six one-module spaces.
    static constexpr const char* kTextIndent = ";;;;;;";

    // Sixteen units of light margin in two-unit spaces (128).
    static constexpr const char* kQuietZone = "\x80\x80\x80\x80\x80\x80\x80\x80";
};

}  // namespace ambrel::barcodes
