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

void renderBarcode(const ElementCall& element) {
    PrintJob& job = *element.job;
    const LayoutLine& line = *element.line;
    const DeviceGeometry& geometry = *element.geometry;
    const double width = line.number(4);
    const int scaledSize = platform::wholeNumber(width * geometry.scale);
    const int textSize = platform::wholeNumber(scaledSize / 10.0);
    const int plainSize = platform::wholeNumber(width);
    const int barHeight = platform::wholeNumber(line.number(5) * geometry.scale);
    const int boxWidth = geometry.length(line.number(8));
    QString symbology = line.value(7);
    const QString align = line.value(9);
    QString item = line.value(10);
    const QString humans = line.value(11);

    if (element.g != nullptr) {
        QFont font = element.g->font();
        font.setBold(false);
        font.setItalic(false);
        font.setUnderline(false);
        element.g->setFont(font);
        LabelServices::current().designer->hiliteselection(*element.g, element.x, element.y, boxWidth,
                                                           platform::wholeNumber(barHeight / 25.4 * 72),
                                                           element.lineNumber, int(element.band));
    }
    if (!item.isEmpty()) {
        item.chop(1);
    } else {
        symbology.chop(1);
    }

    QString data = element.data;
    // "|" can only come from a record's value; the encoder takes character 134 as the separator
    // between two application identifiers.
    if (platform::sameText(symbology, u"EAN 128")) data.replace(u'|', QChar(0x86));
    if (collects(job.mode())) {
        collect(job, data);
        return;
    }

    const QByteArray widths =
        labelcodes::CreateWidthString(barcodes::makecode(symbology, data, scaledSize, barHeight, 0, 1, 0));
    barcodes::Symbol symbol{.widths = widths,
                            .x = element.x,
                            .y = element.y,
                            .textSize = textSize,
                            .height = barHeight,
                            .readable = humans == u"1" || humans.isEmpty(),
                            .align = 1,
                            .symbology = symbology,
                            .size = plainSize,
                            .device = job.thermalout};
    const int bars = barcodes::measurecode(symbol);
    if (platform::sameText(align, u"Centre"))
        symbol.x = platform::wholeNumber(element.x + (double(boxWidth) - bars) / 2.0);
    if (platform::sameText(align, u"Right")) symbol.x = heldCoordinate(qint64(element.x) + boxWidth - bars);

    if (job.commands()) {
        ThermalSink* sink = job.settings.sink;
        if (sink == nullptr || !job.pageInRange()) return;
        sink->barcode({.x = symbol.x,
                       .y = symbol.y,
                       .height = line.value(5),
                       .narrow = std::max(2, platform::wholeNumber(plainSize / 100.0 * 4)),
                       .symbology = symbology,
                       .readable = symbol.readable,
                       .data = data,
                       .rotation = 0});
        return;
    }
    if (element.g != nullptr) barcodes::drawcode(*element.g, symbol);
}

}  // namespace ambrel::parselabels
