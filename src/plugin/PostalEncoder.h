#pragma once

#include "plugin/SymbolOptions.h"

#include <QByteArray>

namespace ambrel::barcodes {

// The height-modulated postal symbols. The 4-state ones (Royal Mail customer code, and KIX: the
// same alphabet without start, stop and check) are written as three rows, top, middle and bottom;
// Postnet with the two bar glyphs "|" (full) and "~" (half), which have no width of their own.
enum class PostalForm { RoyalMail, Kix, Postnet };

class PostalEncoder {
public:
    static QByteArray encode(PostalForm form, const QByteArray& data, const SymbolOptions& options);

    static char royalMailCheck(const QByteArray& data);
    static char postnetCheck(const QByteArray& data);
};

}  // namespace ambrel::barcodes
