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

void preparePrinter(QPrinter& printer) {
    if (!printsettings.isEmpty()) applyPrinterSettings(printer, printsettings);
}

}  // namespace

QString printerSettingsText(const QPrinter& printer) {
    const QPageLayout layout = printer.pageLayout();
    const QSizeF size = layout.pageSize().size(QPageSize::Point);
    const QMarginsF margins = layout.margins(QPageLayout::Point);
    return QStringList{
        QStringLiteral("printer=") + printer.printerName(),
        QStringLiteral("page=") + QString::number(size.width()) + u'x' + QString::number(size.height()),
        QStringLiteral("orientation=") +
            (layout.orientation() == QPageLayout::Landscape ? QStringLiteral("landscape") : QStringLiteral("portrait")),
        QStringLiteral("margins=") + QString::number(margins.left()) + u',' + QString::number(margins.top()) + u',' +
            QString::number(margins.right()) + u',' + QString::number(margins.bottom()),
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
                printer.setPageMargins(QMarginsF(platform::leadingNumber(parts[0]), platform::leadingNumber(parts[1]),
                                                 platform::leadingNumber(parts[2]), platform::leadingNumber(parts[3])),
                                       QPageLayout::Point);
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

    QPainter painter;
    if (!painter.begin(&printer)) return;
    // The engine works in points, as on a 72-dpi screen.
    painter.scale(printer.logicalDpiX() / 72.0, printer.logicalDpiY() / 72.0);
    QFont font = painter.font();
    font.setBold(false);
    font.setItalic(false);
    font.setUnderline(false);
    painter.setFont(font);

    const QRectF paper = printer.paperRect(QPrinter::Point);
    const QRectF page = printer.pageRect(QPrinter::Point);
    const int pageLeft = platform::wholeNumber(paper.left() - page.left());
    const int pageTop = platform::wholeNumber(paper.top() - page.top());

    QString query;
    printlabel({.painter = &painter,
                .newPage = [&printer] { printer.newPage(); },
                .firstPage = printer.fromPage(),
                .lastPage = printer.toPage(),
                .printHeight = platform::wholeNumber(paper.height())},
               query, OutputMode::Print, pageLeft, pageTop);
    painter.end();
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
