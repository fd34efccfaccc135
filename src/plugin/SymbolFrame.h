#pragma once

#include "plugin/GlyphSet.h"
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

    // The bytes of a symbol whose bar line is `line` bytes long, with its copies and `extra` bytes
    // after them: what a writer is sized to, so that the whole symbol is one allocation.
    static qsizetype bytes(qsizetype line, int copies, qsizetype extra) { return (line + 1) * (copies + 1) + extra; }

    // Ends the bar line that the writer holds: CR, and `copies` copies of the line each followed by
    // CR; room is kept for `extra` bytes.
    static void stack(BarWriter& line, int copies, qsizetype extra = 0);

    // The rows of a one-dimensional symbol whose text row is six one-module spaces and the text.
    static QByteArray withText(BarWriter& line, RowStep step, const SymbolOptions& options, const QByteArray& text);
    static QByteArray withText(const QByteArray& barLine, RowStep step, const SymbolOptions& options,
                               const QByteArray& text);

    // The text row's lead-in of the one-dimensional symbologies: six one-module spaces.
    static constexpr const char* kTextIndent = ";;;;;;";

    // Sixteen units of light margin in two-unit spaces (128).
    static constexpr const char* kQuietZone = "\x80\x80\x80\x80\x80\x80\x80\x80";
};

}  // namespace ambrel::barcodes
