#pragma once

#include "labels/Parselabels.h"

#include <QByteArray>
#include <QString>

class QPainter;

// Barcodes on labels: the plug-in's encoders chosen by the symbology names of the layouts, and
// the drawing of their bars and human-readable text on any painter.
namespace ambrel::barcodes {

// The bar-font string of the plug-in's encoder for the symbology ("UPCa", "EAN 13", "EAN 8",
// "ISBN", "ISSN", "ISMN", "Code 39", "Code 128", "ITF", "ITF NC", "EAN 128"; the program's one text
// comparison), unchanged; empty for any other name. The code goes to the plug-in as bytes, one per
// character. The last argument is accepted and not used.
QByteArray makecode(const QString& symbology, const QString& code, int size, int height, int bwrs, int hu,
                    int extra = 0);

// One symbol to measure or draw.
struct Symbol {
    QByteArray widths;  // the bar-font string after the plug-in's CreateWidthString
    int x = 0;          // left of the bars, pixels
    int y = 0;          // top of the bars
    int textSize = 0;   // human-readable text size, pixels
    int height = 0;     // millimetres times the device scale
    bool readable = true;
    int align = 1;  // the text under the bars: 0 at x, 1 centred, 2 ending at their right edge
    QString symbology;
    int size = 100;  // a percentage of the normal module width
    parselabels::ThermalOutput device = parselabels::ThermalOutput::Normal;
};

// Pixels per module: 2 at size 100 on screens and page printers, 4 dots on a thermal label.
int moduleWidth(int size, parselabels::ThermalOutput device);
// The width of the bars that drawcode draws.
int measurecode(const Symbol& symbol);
// Draws the bars (filled rectangles in the painter's pen colour) from y down to the text band,
// and the human-readable text with its baseline at the bottom; returns the width of the bars.
int drawcode(QPainter& g, const Symbol& symbol);

// The human-readable text of the plain-text symbologies without the encoder's filler characters:
// ";" and ":" and the bar font's quiet-zone character go, "<" and ">" change places.
QString btrim(const QString& text);

// The readable text that drawcode shows under a plain-text symbology (Code 39, Code 128, ITF,
// ITF NC, EAN 128) for the encoder's last line: only the data, application identifiers in
// brackets.
QString plainReadableText(const QString& symbology, const QByteArray& lastLine);

}  // namespace ambrel::barcodes
