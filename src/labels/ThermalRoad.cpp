/*
 * Turns the thermal settings' texts into dot figures and runs one print job through the installed
 * driver. The resolution gives a device scale for the layout and a dots-per-millimetre figure for
 * the one-bit label picture. The job then goes in a fixed order: check the sizes, open the port,
 * let printlabel feed the driver as its sink, close the port, ask about unsendable characters, and
 * queue the spool. A failure at one step returns before the later ones, except that the port is
 * closed even after a failed print.
 */
#include "labels/ThermalRoad.h"

#include "labels/LabelServices.h"
#include "labels/PrintDriver.h"
#include "platform/Numbers.h"

#include <QImage>
#include <QPainter>

namespace ambrel::parselabels {

namespace {

struct KnownResolution {
    QStringView text;
    ThermalResolution figures;
};

// The picture's dots per millimetre are constants of their own, not derived from the scale.
constexpr KnownResolution kKnown[] = {{u"300", {4.16, 12}}, {u"203", {2.819, 8}}};

constexpr double kMillimetresPerInch = 25.4;
constexpr double kPointsPerInch = 72;

}  // namespace

// The match is on the trimmed text, not the number: " 300 " takes the fixed 4.16 and 12, while
// "300.0" falls through to the division and gets about 4.167 and 11.81.
platform::Result<ThermalResolution> thermalResolution(const QString& text) {
    for (const KnownResolution& row : kKnown) {
        if (text.trimmed() == row.text) return row.figures;
    }
    const double dotsPerInch = platform::leadingNumber(text);
    // Written as a negation so that a NaN is refused along with zero and negative numbers.
    if (!(dotsPerInch > 0) || dotsPerInch > 10000) {
        return platform::Result<ThermalResolution>::failure(
            QStringLiteral("The printer resolution \"%1\" is not a number of dots per inch.").arg(text));
    }
    // For 600 dots per inch this gives 600 / 72 = 8.33 dots a point and 600 / 25.4 = 23.6 dots a
    // millimetre.
    return ThermalResolution{.scale = dotsPerInch / kPointsPerInch,
                             .dotsPerMillimetre = dotsPerInch / kMillimetresPerInch};
}

platform::Status thermalprintlabel(int mode, const ThermalSettings& settings, const platform::Decide& decide) {
    ThermalPrinter* printer = thermal();
    if (printer == nullptr) return platform::Status::failure(QStringLiteral("No thermal printer driver is installed."));
    const platform::Result<ThermalResolution> resolution = thermalResolution(settings.resolution);
    if (!resolution) return resolution.status();
    // With the window's first values, 76 by 52 mm at 12 dots a millimetre, the picture is 912 by
    // 624 dots.
    const int width = platform::wholeNumber(platform::leadingNumber(settings.width1) * resolution->dotsPerMillimetre);
    const int length =
        platform::wholeNumber(platform::leadingNumber(settings.FeedLength) * resolution->dotsPerMillimetre);
    // A metre of label is more than any thermal printer takes.
    constexpr int kMostDots = 12 * 1000;
    if (width <= 0 || length <= 0 || width > kMostDots || length > kMostDots) {
        return platform::Status::failure(QStringLiteral("The label size %1 by %2 mm gives no picture to print on.")
                                             .arg(settings.width1, settings.FeedLength));
    }
    QImage label(width, length, QImage::Format_Mono);
    if (label.isNull()) return platform::Status::failure(QStringLiteral("The label picture could not be made."));
    // Index 0 is white and 1 black, so the fill with 0 below starts the label as blank paper.
    label.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    label.fill(0);
    QPainter g(&label);
    QFont font = g.font();
    font.setBold(false);
    font.setItalic(false);
    font.setUnderline(false);
    g.setFont(font);

    // Opened only after the resolution, size and picture have passed, so a refused setting leaves
    // no port open.
    if (platform::Status opened = printer->openport(settings); !opened) return opened;
    QString query;
    const platform::Status printed =
        printlabel(&g, query,
                   {.mode = OutputMode::Print,
                    .firstPage = platform::wholeNumber(platform::leadingNumber(settings.labelFrom)),
                    .lastPage = platform::wholeNumber(platform::leadingNumber(settings.labelTo)),
                    .thermal = mode == 1 ? ThermalOutput::Commands : ThermalOutput::Bitmap,
                    .scale = resolution->scale,
                    .sink = printer,
                    .thermalSettings = settings,
                    .labelPicture = &label});
    // Closing comes before the look at `printed`, so a failed print closes the port too; if both
    // fail, the result carries both.
    if (platform::Status closed = printer->closeport(); !closed) return closed.after(printed);
    // A print that printed nothing (a layout that cannot print) sends nothing either.
    if (!printed) return printed;
    // The operator hears of the characters that would print as "?" before the print goes.
    if (const QString unsent = printer->unsendable(); !unsent.isEmpty()) {
        const platform::Question sendAnyway{.text = unsent + QStringLiteral("\nPrint the labels all the same?"),
                                            .before = printed};
        // Its notices were read before the question.
        if (!decide || !decide(sendAnyway)) return platform::Status::failure(platform::Code::Declined, QString());
        // `printed` is left out here because the question already carried it in `before`; adding
        // it would show its notices twice.
        return printer->sendfileprinter(settings.gport);
    }
    return printer->sendfileprinter(settings.gport).after(printed);
}

}  // namespace ambrel::parselabels
