#pragma once

#include <QByteArray>

namespace ambrel::barcodes {

// Splits GS1 data written with its application identifiers in parentheses, "(01)…(10)…", into
// fields: a field of variable length that another field follows gets a separator after it. The
// parentheses are dropped: they show in the text row only.
class Gs1Filter {
public:
    enum class Table {
        Full,     // the barcode encoder's
        Thermal,  // the shorter one of the data prepared for thermal printers
    };

    static QByteArray apply(const QByteArray& data, Table table, char separator);
};

}  // namespace ambrel::barcodes
