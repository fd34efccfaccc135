#pragma once

#include "labels/ThermalSink.h"
#include "platform/Result.h"

#include <QByteArrayList>
#include <QString>

// Labels printed without a layout, from the thermal printer window: the connection test of the
// make's language, an EZ label of two barcodes, and three fixed DPL samples. One command a write.
namespace ambrel::thermal {

// "CONNECTION WITH" and "PRINTER ESTABLISHED" (one line for DPL, a barcode as well for EPL), in
// the language of the make; refused for a make of no known language and for a language without a
// test label (IPL), naming the make.
platform::Result<QByteArrayList> testLabel(const QString& make);

// The EZ label of the window's label page, whatever the make: the settings' texts as they stand
// (not padded or coded), the two barcodes' data and the copies typed there.
QByteArrayList barcodeLabel(const parselabels::ThermalSettings& settings, const QString& barcode1,
                            const QString& barcode2, const QString& copies);

// The DPL samples: a company line, a barcode and an asset number ("1"); "Hello" ("2"); the make's
// name, a barcode and "Test Header" ("Header").
QByteArrayList dplSampleOne();
QByteArrayList dplSampleTwo();
QByteArrayList dplSampleHeader();

}  // namespace ambrel::thermal
