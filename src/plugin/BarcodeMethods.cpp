#include "plugin/BarcodeMethods.h"

#include "plugin/CodabarEncoder.h"
#include "plugin/Code128Encoder.h"
#include "plugin/Code39Encoder.h"
#include "plugin/Code93Encoder.h"
#include "plugin/EanEncoder.h"
#include "plugin/ItfEncoder.h"
#include "plugin/PlesseyEncoder.h"
#include "plugin/PostalEncoder.h"

namespace ambrel::barcodes {

namespace {

template <EanForm form>
QByteArray ean(const QByteArray& data, const SymbolOptions& options) {
    return EanEncoder::encode(form, data, options);
}

template <PostalForm form>
QByteArray postal(const QByteArray& data, const SymbolOptions& options) {
    return PostalEncoder::encode(form, data, options);
}

template <bool gs1>
QByteArray code128(const QByteArray& data, const SymbolOptions& options) {
    return Code128Encoder::encode(data, gs1, options);
}

// In the order of the plug-in's method table.
constexpr BarcodeMethod kMethods[] = {
    {Symbology::Ean13, "EAN13", 0, true, 5, 0, &ean<EanForm::Ean13>},
    {Symbology::Ean8, "EAN8", 3, true, 5, 0, &ean<EanForm::Ean8>},
    {Symbology::Itf, "ITF", 4, true, 5, 0, &ItfEncoder::encode},
    // Code 39's wide elements are five units (2.5 : 1), not the one-unit characters of ratio 2.
    {Symbology::Code39, "Code39", 6, false, 2, 0, &Code39Encoder::encode},
    {Symbology::Code128, "Code128", 5, true, 5, 0, &code128<false>},
    {Symbology::Isbn, "ISBN", 1, true, 5, 0, &ean<EanForm::Isbn>},
    {Symbology::Code93, "Code93", 28, true, 5, 0, &Code93Encoder::encode},
    {Symbology::RoyalMail, "RoyalMail", 30, true, 5, 0, &postal<PostalForm::RoyalMail>},
    {Symbology::Postnet, "Postnet", 31, true, 5, 0, &postal<PostalForm::Postnet>},
    {Symbology::Kix, "KIX", 30, true, 5, 1, &postal<PostalForm::Kix>},
    {Symbology::UpcA, "UPCa", 0, true, 5, 0, &ean<EanForm::UpcA>},
    {Symbology::LibraryCodabar, "DYNIXCodabar", 8, true, 5, 0, &CodabarEncoder::encodeLibrary},
    {Symbology::Issn, "ISSN", 2, true, 5, 0, &ean<EanForm::Issn>},
    {Symbology::Ismn, "ISMN", 1, true, 5, 2, &ean<EanForm::Ismn>},
    {Symbology::Codabar, "Codabar", 8, false, 5, 0, &CodabarEncoder::encode},
    {Symbology::Plessey, "Plessey", 20, true, 5, 0, &PlesseyEncoder::encode},
    {Symbology::ItfNoCheck, "ITFNoCheck", 4, false, 5, 0, &ItfEncoder::encode},
    {Symbology::Ean128, "EAN128", 7, true, 5, 0, &code128<true>},
};

}  // namespace

std::span<const BarcodeMethod> BarcodeMethods::all() { return kMethods; }

const BarcodeMethod& BarcodeMethods::method(Symbology symbology) {
    for (const BarcodeMethod& row : kMethods) {
        if (row.symbology == symbology) return row;
    }
    return kMethods[0];
}

QByteArray BarcodeMethods::barcode(Symbology symbology, const QByteArray& data, int size, int height, int bwrs,
                                   int hu) {
    Q_UNUSED(bwrs);
    const BarcodeMethod& row = method(symbology);
    const SymbolOptions options{
        .height = SymbolOptions::clampHeight(height),
        .size = SymbolOptions::clampSize(size),
        .human = hu == 1,
        .check = row.check,
        .ratio = row.ratio,
        .variation = row.variation,
    };
    const qsizetype zero = data.indexOf('\0');
    return row.encode(zero < 0 ? data : data.left(zero), options);
}

}  // namespace ambrel::barcodes
