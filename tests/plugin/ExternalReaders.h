#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace ambrel::barcodes::testing {

// What an independent barcode reader found in a picture: its name for the symbology and the
// exact bytes of the data.
struct Decoded {
    QString symbology;
    QByteArray data;
    QString modifiers;  // zbar: "GS1" for GS1-128; ZXing: the symbology identifier ("]C1")
};

// The readers run as the programs Debian ships (zbar-tools, zxing-cpp-tools); `error` says why a
// reader could not run at all.
QList<Decoded> readWithZbar(const QString& picture, QString* error);
QList<Decoded> readWithZxing(const QString& picture, QString* error);

// zint's module rows for the data ("--dump"), one string of '0' and '1' per row; `options` are
// further arguments ("--vers=1").
QStringList zintRows(const QString& symbology, const QByteArray& data, QString* error, const QStringList& options = {});

}  // namespace ambrel::barcodes::testing
