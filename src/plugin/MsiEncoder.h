#pragma once

#include "plugin/SymbolOptions.h"

#include <QByteArray>

namespace ambrel::barcodes {

enum class MsiForm {
    OneCheck,        // one modulo-10 check digit when a check is asked for
    TwoChecks,       // two modulo-10 check digits when a check is asked for
    Pharmaceutical,  // six digits and one modulo-10 check digit
};

// MSI (modified Plessey): each digit as four bits, most significant first, a 0 bit a narrow bar
// and a wide space, a 1 bit a wide bar and a narrow space; start bit 1, stop bits 00. Data that
// is not all digits gives an empty result.
class MsiEncoder {
public:
    static QByteArray encode(MsiForm form, const QByteArray& data, const SymbolOptions& options);
};

}  // namespace ambrel::barcodes
