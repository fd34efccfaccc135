/*
 * Renders a barcode element in one of three ways: as text collected for an export, as a command to
 * a thermal sink, or as bars on a painter. The layout fields are worked out once and kept in the
 * element's setup, while data, encoding and alignment are done anew on each call. Alignment needs
 * the measured width of the bars, so encoding comes before both the command and the drawing.
 */
#include "labels/Barcodes.h"
#include "labels/Coordinates.h"
#include "labels/Elements.h"
#include "labels/LabelServices.h"
#include "platform/Numbers.h"
#include "platform/Text.h"
#include "plugin/binding/Labelcodes.h"

#include <QFont>
#include <QPainter>

#include <algorithm>

namespace ambrel::parselabels {

namespace {

// The barcode element's fields, as every label of the job draws them.
BarcodeSetup barcodeSetup(const LayoutLine& line, const DeviceGeometry& geometry) {
    const double width = line.number(4);
    const int scaledSize = platform::wholeNumber(width * geometry.scale);
    QString symbology = line.value(7);
    const QString& align = line.value(9);
    // The line's last field ends with its ">"; the item field, when there is one, is not read here.
    if (line.value(10).isEmpty()) symbology.chop(1);
    Alignment alignment = Alignment::Left;
    if (platform::sameText(align, u"Centre")) alignment = Alignment::Centre;
    if (platform::sameText(align, u"Right")) alignment = Alignment::Right;
    // The bar height stays in scaled millimetres, because drawcode and the highlight convert it to
    // points themselves, whereas the box width is already in device units. A height field of 20 at
    // scale 2 is kept as 40, and drawcode makes the symbol 113 high, readable text included.
    return {.scaledSize = scaledSize,
            .textSize = platform::wholeNumber(scaledSize / 10.0),
            .plainSize = platform::wholeNumber(width),
            .barHeight = platform::wholeNumber(line.number(5) * geometry.scale),
            .boxWidth = geometry.length(line.number(8)),
            .symbology = symbology,
            .alignment = alignment,
            .humans = line.value(11)};
}

}  // namespace

void renderBarcode(const ElementCall& element) {
    PrintJob& job = *element.job;
    std::optional<BarcodeSetup>& made = element.setup->barcode;
    if (!made) made = barcodeSetup(*element.line, *element.geometry);
    const BarcodeSetup& setup = *made;
    const QString& symbology = setup.symbology;
    const int barHeight = setup.barHeight;
    const int boxWidth = setup.boxWidth;

    if (element.g != nullptr) {
        // Of normal weight, upright and not underlined, as the painter's font mostly is already.
        if (const QFont& font = element.g->font();
            font.weight() != QFont::Normal || font.italic() || font.underline()) {
            QFont plain = font;
            plain.setBold(false);
            plain.setItalic(false);
            plain.setUnderline(false);
            element.g->setFont(plain);
        }
        LabelServices::current().designer->hiliteselection(*element.g, element.x, element.y, boxWidth,
                                                           platform::wholeNumber(barHeight / 25.4 * 72),
                                                           element.lineNumber, int(element.band));
    }

    QString data = element.data;
    // "|" can only come from a record's value; the encoder takes character 134 as the separator
    // between two application identifiers.
    if (platform::sameText(symbology, u"EAN 128")) data.replace(u'|', QChar(0x86));
    // An export takes the data itself, with the separator already replaced, and needs no encoding.
    if (collects(job.mode())) {
        collect(job, data);
        return;
    }

    const QByteArray widths =
        labelcodes::CreateWidthString(barcodes::makecode(symbology, data, setup.scaledSize, barHeight, 0, 1, 0));
    // The align value of 1 centres the readable text under the bars; where the symbol stands in
    // its box is settled separately below.
    barcodes::Symbol symbol{.widths = widths,
                            .x = element.x,
                            .y = element.y,
                            .textSize = setup.textSize,
                            .height = barHeight,
                            .readable = setup.humans == u"1" || setup.humans.isEmpty(),
                            .align = 1,
                            .symbology = symbology,
                            .size = setup.plainSize,
                            .device = job.thermalout};
    // Measured from the unshifted symbol, as both shifts depend on it. In a box of 300, bars of
    // 190 move right by 55 when centred and by 110 when set right; bars wider than the box give a
    // negative shift and start left of it.
    const int bars = barcodes::measurecode(symbol);
    if (setup.alignment == Alignment::Centre)
        symbol.x = platform::wholeNumber(element.x + (double(boxWidth) - bars) / 2.0);
    // The sum is made in 64 bits and then held to the coordinate range, so a far-off position
    // cannot overflow an int.
    if (setup.alignment == Alignment::Right) symbol.x = heldCoordinate(qint64(element.x) + boxWidth - bars);

    if (job.commands()) {
        ThermalSink* sink = job.settings.sink;
        if (sink == nullptr || !job.pageInRange()) return;
        // The sink gets the data rather than the encoded widths, and the height as the layout's
        // own text. The narrow bar is 4 for a width of 100 and never below 2: a width of 25 would
        // come to 1 and is raised.
        sink->barcode({.x = symbol.x,
                       .y = symbol.y,
                       .height = element.line->value(5),
                       .narrow = std::max(2, platform::wholeNumber(setup.plainSize / 100.0 * 4)),
                       .symbology = symbology,
                       .readable = symbol.readable,
                       .data = data,
                       .rotation = 0});
        return;
    }
    if (element.g != nullptr) barcodes::drawcode(*element.g, symbol);
}

}  // namespace ambrel::parselabels
