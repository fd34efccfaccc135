#include "labels/ThermalRoad.h"

#include "labels/LabelServices.h"
#include "labels/Parselabels.h"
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

void thermalprintlabel(int) {
    struct BackToNormal {
        ~BackToNormal() {
            thermalout = ThermalOutput::Normal;
            scaler = 1;
        }
    } backToNormal;

    ThermalPrinter& printer = thermal();
    const ThermalSettings settings = printer.settings();
    thermalout = ThermalOutput::Commands;
    int dots = 0;
    for (const Resolution& row : kResolutions) {
        if (settings.resolution == row.text) {
            scaler = row.scale;
            dots = row.dotsPerMillimetre;
        }
    }
    const int width = platform::wholeNumber(platform::leadingNumber(settings.width1) * dots);
    const int length = platform::wholeNumber(platform::leadingNumber(settings.FeedLength) * dots);
    if (width <= 0 || length <= 0) return;
    QImage label(width, length, QImage::Format_Mono);
    if (label.isNull()) return;
    label.fill(Qt::white);
    QPainter g(&label);
    QFont font = g.font();
    font.setBold(false);
    font.setItalic(false);
    font.setUnderline(false);
    g.setFont(font);

    if (!printer.openport()) return;
    QString query;
    printlabel({.painter = &g}, query, OutputMode::Print, 0, 0);
    printer.closeport();
    printer.sendfileprinter(printer.spoolFile(), settings.gport);
}

}  // namespace ambrel::parselabels
