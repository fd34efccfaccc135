#include "labels/ThermalRoad.h"

#include "labels/LabelServices.h"
#include "labels/PrintDriver.h"
#include "platform/Numbers.h"

#include <QImage>
#include <QPainter>

namespace ambrel::parselabels {

namespace {

struct Resolution {
    QStringView text;
    double scale;
    int dotsPerMillimetre;  // the picture's own constant, not derived from the scale
};

constexpr Resolution kResolutions[] = {{u"300", 4.16, 12}, {u"203", 2.819, 8}};

}  // namespace

void thermalprintlabel(int mode) {
    ThermalPrinter& printer = thermal();
    const ThermalSettings settings = printer.settings();
    double scale = 1;
    int dots = 0;
    for (const Resolution& row : kResolutions) {
        if (settings.resolution == row.text) {
            scale = row.scale;
            dots = row.dotsPerMillimetre;
        }
    }
    const int width = platform::wholeNumber(platform::leadingNumber(settings.width1) * dots);
    const int length = platform::wholeNumber(platform::leadingNumber(settings.FeedLength) * dots);
    if (width <= 0 || length <= 0) return;
    QImage label(width, length, QImage::Format_Mono);
    if (label.isNull()) return;
    label.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    label.fill(0);
    QPainter g(&label);
    QFont font = g.font();
    font.setBold(false);
    font.setItalic(false);
    font.setUnderline(false);
    g.setFont(font);

    if (!printer.openport()) return;
    QString query;
    printlabel(&g, query,
               {.mode = OutputMode::Print,
                .thermal = mode == 1 ? ThermalOutput::Commands : ThermalOutput::Bitmap,
                .scale = scale,
                .sink = &printer,
                .thermalSettings = settings,
                .labelPicture = &label});
    printer.closeport();
    printer.sendfileprinter(printer.spoolFile(), settings.gport);
}

}  // namespace ambrel::parselabels
