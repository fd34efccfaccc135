#pragma once

#include <QByteArray>

namespace ambrel::barcodes {

// What every encoder is told besides the data: the numbers a barcode method receives, clamped the
// way the methods clamp them, and the symbology's own settings.
struct SymbolOptions {
    int height = 26;           // row height setting, 2 to 200
    int size = 100;            // size in per cent, 10 to 400
    bool human = true;         // add the human-readable text row
    bool check = true;         // add the symbology's check character where it may go without one
    int ratio = 5;             // wide-to-narrow setting of the two-width symbologies
    int variation = 0;         // variant of a symbology
    QByteArray addOn;          // the two or five digits of an EAN/UPC add-on, or none
    bool windows1252 = false;  // the result in Windows-1252 rather than Mac Roman

    // height 0 means the default 26; 1 or less becomes 2; above 200 becomes 200.
    static int clampHeight(int height);
    // size 0 means the default 100; 11 or less becomes 10; above 400 becomes 400.
    static int clampSize(int size);
};

}  // namespace ambrel::barcodes
