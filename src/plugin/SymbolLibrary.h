#pragma once

#include "plugin/SymbolOptions.h"

#include <QByteArray>

#include <span>
#include <string_view>

namespace ambrel::barcodes {

// One symbology or variant of the barcode library: its number, the variant that selects it, and
// its encoder. A row reads the rest of the options (check, ratio, add-on) itself.
struct SymbolForm {
    int code;
    int variation;
    std::string_view name;
    QByteArray (*encode)(const QByteArray& data, const SymbolOptions& options);
};

// The barcode library behind the barcode methods: any symbology by its number. The methods are
// rows of their own that fix the number, the variant and the settings (BarcodeMethods).
class SymbolLibrary {
public:
    static std::span<const SymbolForm> forms();

    // The row of a number and variant; a variant the symbology does not have selects its plain
    // form. nullptr for a number that names no symbology.
    static const SymbolForm* form(int code, int variation);

    // The bar-font string of the data (up to its first zero byte) in the symbology `code`, with
    // height and size clamped as the methods clamp them. Empty for a number that names no
    // symbology, and for data the symbology cannot carry.
    static QByteArray encode(int code, const QByteArray& data, const SymbolOptions& options);

    // The size setting (per cent) at which the symbol is `millimetres` wide, with or without its
    // light margins, clamped as a method clamps its size; 0 when there is no symbol to measure. A
    // module (the narrowest width unit of the bar font) is nominally 0.33 mm at size 100, so that
    // an EAN-13 symbol is 37.29 mm with its light margins and 31.35 mm without.
    static int sizeFor(int code, const QByteArray& data, const SymbolOptions& options, double millimetres,
                       bool withMargins);

    // The nominal width in millimetres at size 100.
    static double nominalWidth(int code, const QByteArray& data, const SymbolOptions& options, bool withMargins);

    static constexpr double kModuleMillimetres = 0.33;
};

}  // namespace ambrel::barcodes
