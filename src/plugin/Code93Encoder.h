#pragma once

#include "plugin/SymbolOptions.h"

#include <QByteArray>

namespace ambrel::barcodes {

// Code 93 (AIM USS Code 93) with its two check characters C and K. The four shift characters
// travel as the single bytes 162 ($), 176 (%), 214 (/) and 173 (+); data must already consist of
// the 47 characters.
class Code93Encoder {
public:
    static QByteArray encode(const QByteArray& data, const SymbolOptions& options);

    // The data followed by its check characters C and K.
    static QByteArray withChecks(const QByteArray& data);
};

}  // namespace ambrel::barcodes
