#include "labels/printer/PagePrinter.h"

#include "core/Init.h"
#include "labels/Parselabels.h"
#include "labels/PrintDriver.h"
#include "platform/Numbers.h"
#include "platform/Responder.h"
#include "prefs/PrinterList.h"

#include <QGuiApplication>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QStringList>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <tuple>

namespace ambrel::parselabels {

namespace {

std::function<bool()>& altKey() {
    static std::function<bool()> held;
    return held;
}

bool altHeld() {
    if (altKey()) return altKey()();
    return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::AltModifier);
}

// Layout positions count from the paper's corner whatever margins the printer keeps for itself;
// the margins are the page set-up's, none until the operator sets some.
void preparePrinter(QPrinter& printer) {
    printer.setFullPage(true);
    std::ignore = printer.setPageMargins(QMarginsF(), QPageLayout::Millimeter);
    if (!printsettings.isEmpty()) applyPrinterSettings(printer, printsettings);
}

constexpr double kPointsPerMm = 72 / 25.4;

// The margins as text, in millimetres: the page set-up shows millimetres, and whole points would
// turn 40 mm into 39.86 mm.
QString marginsText(const QMarginsF& mm) {
    QStringList values;
    for (const double value : {mm.left(), mm.top(), mm.right(), mm.bottom()}) values << QString::number(value, 'g', 10);
    return values.join(u',');
}

}  // namespace

QString printerSettingsText(const QPrinter& printer) {
    const QPageLayout layout = printer.pageLayout();
    const QSizeF size = layout.pageSize().size(QPageSize::Point);
    return QStringList{
        QStringLiteral("printer=") + printer.printerName(),
        QStringLiteral("page=") + QString::number(size.width()) + u'x' + QString::number(size.height()),
        QStringLiteral("orientation=") +
            (layout.orientation() == QPageLayout::Landscape ? QStringLiteral("landscape") : QStringLiteral("portrait")),
        QStringLiteral("margins=") + marginsText(layout.margins(QPageLayout::Millimeter)),
    }
        .join(u'\n');
}

void applyPrinterSettings(QPrinter& printer, const QString& text) {
    for (const QString& line : text.split(u'\n')) {
        const QString key = line.section(u'=', 0, 0);
        const QString value = line.section(u'=', 1);
        if (key == u"printer" && !value.isEmpty()) {
            printer.setPrinterName(value);
        } else if (key == u"page") {
            const QSizeF size(platform::leadingNumber(value.section(u'x', 0, 0)),
                              platform::leadingNumber(value.section(u'x', 1, 1)));
            if (size.width() > 0 && size.height() > 0) printer.setPageSize(QPageSize(size, QPageSize::Point));
        } else if (key == u"orientation") {
            printer.setPageOrientation(value == u"landscape" ? QPageLayout::Landscape : QPageLayout::Portrait);
        } else if (key == u"margins") {
            const QStringList parts = value.split(u',');
            if (parts.size() == 4) {
                std::ignore = printer.setPageMargins(
                    QMarginsF(platform::leadingNumber(parts[0]), platform::leadingNumber(parts[1]),
                              platform::leadingNumber(parts[2]), platform::leadingNumber(parts[3])),
                    QPageLayout::Millimeter);
            }
        }
    }
}

void printerprintlabel() {
    // Nothing to print is said before the print dialog asks where to print it.
    if (const platform::Status ready = outputLayoutReady(); !ready) return platform::tell(ready);
    QPrinter printer(QPrinter::HighResolution);
    preparePrinter(printer);
    const QString queue = init::prefsdictionary.text(QStringLiteral("defaultprinter"));
    if (!queue.isEmpty()) {
        platform::tell(init::SetDefaultPrinter(queue));
        // The printer was chosen before the default changed; a kept set-up's own choice stays.
        if (!printsettings.contains(QStringLiteral("printer=") + queue)) printer.setPrinterName(queue);
    }
    const bool dialog = !init::prefsdictionary.boolean(QStringLiteral("hideprintdialog")) || altHeld();
    if (dialog && !platform::responder().printDialog(printer)) return;
    if (!dialog && !printer.isValid()) return;

    // The page set-up's margins hold the print: the paper's page is drawn inside them, made narrower
    // where they leave less than the paper's width, and its rows go on the next page where they would
    // reach into the bottom margin. Whatever the dialogs did, positions count from the paper's corner.
    printer.setFullPage(true);
    const QRectF paper = printer.paperRect(QPrinter::Point);
    const QMarginsF margins = printer.pageLayout().margins(QPageLayout::Millimeter) * kPointsPerMm;
    const QRectF area = paper.marginsRemoved(margins);
    if (area.width() < 1 || area.height() < 1) {
        return platform::tell(
            platform::Status::failure(QStringLiteral("The page set-up's margins leave no room on the paper")));
    }
    const double fit = std::min(1.0, area.width() / paper.width());
    const int printHeight = static_cast<int>(std::floor(area.height() / fit));
    // A page whose margins leave no row of the grid between them is refused before the printer
    // starts, so that no empty page comes out.
    if (const platform::Status room = printedPageReady(printHeight, static_cast<int>(std::floor(paper.height() / fit)));
        !room) {
        return platform::tell(room);
    }

    QPainter painter;
    if (!painter.begin(&printer)) return;
    // The engine works in points, as on a 72-dpi screen.
    painter.scale(printer.logicalDpiX() / 72.0, printer.logicalDpiY() / 72.0);
    painter.translate(margins.left(), margins.top());
    painter.scale(fit, fit);
    // Nothing is drawn into a margin, whatever a layout places there.
    painter.setClipRect(QRectF(0, 0, area.width() / fit, area.height() / fit));
    QFont font = painter.font();
    font.setBold(false);
    font.setItalic(false);
    font.setUnderline(false);
    painter.setFont(font);

    QString query;
    const platform::Status printed = printlabel({.painter = &painter,
                                                 .newPage = [&printer] { printer.newPage(); },
                                                 .firstPage = printer.fromPage(),
                                                 .lastPage = printer.toPage(),
                                                 .printHeight = printHeight},
                                                query, OutputMode::Print);
    painter.end();
    platform::tell(printed);
}

void doprintersetup() {
    QPrinter printer(QPrinter::HighResolution);
    preparePrinter(printer);
    if (platform::responder().pageSetupDialog(printer)) printsettings = printerSettingsText(printer);
}

void Delay(int ticks) {
    if (ticks > 0) QThread::msleep(static_cast<unsigned long>(ticks) * 1000 / 60);
}

void setAltKeyForTests(std::function<bool()> held) { altKey() = std::move(held); }

}  // namespace ambrel::parselabels
