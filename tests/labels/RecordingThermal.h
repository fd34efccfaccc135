/*
 * Stands in for a printer so that a test can print without one and then read back what was sent.
 * Each call appends to one list of strings, so the order of calls can be compared as well as their
 * content. Values that do not go into the strings, such as text scales and whole pictures, are
 * kept in lists beside it. Nothing here empties those lists, so a test that prints twice clears
 * them itself or sees both prints.
 */
#pragma once

#include "labels/LabelServices.h"

#include <QImage>
#include <QList>
#include <QStringList>

namespace ambrel::testing {

// A thermal printer driver that records what it is given, each as "kind:fields" in the order of
// the printer's command fields.
class RecordingThermal final : public parselabels::ThermalPrinter {
public:
    // Settings are kept even when the port is told to fail, and opening adds nothing to commands,
    // so an empty list after a failed open means no later call came.
    platform::Status openport(const parselabels::ThermalSettings& settings) override {
        opened = true;
        given = settings;
        return portOpens ? platform::Status::success() : platform::Status::failure(QStringLiteral("no spool"));
    }
    platform::Status closeport() override {
        commands << QStringLiteral("close");
        return platform::Status::success();
    }
    platform::Status sendfileprinter(const QString& queue) override {
        commands << QStringLiteral("send:") + queue;
        return platform::Status::success();
    }
    void labelStart(const parselabels::ThermalLabelStart& start) override {
        commands << u"start:"_qs + start.width + u'|' + start.length + u'|' + QString::number(start.graphicsMode);
    }
    // A text "A1" of size 10 at 24, 77 gives "text:24|77|10||A1|0|"; the scale stays out of the
    // string.
    void text(const parselabels::ThermalText& text) override {
        commands << u"text:"_qs + QString::number(text.x) + u'|' + QString::number(text.y) + u'|' +
                        QString::number(text.size) + u"||"_qs + text.text + u'|' + QString::number(text.rotation) +
                        u'|';
        scales << text.scale;
    }
    void barcode(const parselabels::ThermalBarcode& barcode) override {
        commands << u"barcode:"_qs + QString::number(barcode.x) + u'|' + QString::number(barcode.y) + u'|' +
                        barcode.height + u'|' + QString::number(barcode.narrow) + u'|' + barcode.symbology + u'|' +
                        (barcode.readable ? u"Y"_qs : QString()) + u'|' + barcode.data + u'|' +
                        QString::number(barcode.rotation) + u'|';
    }
    void picture(const parselabels::ThermalPicture& picture) override {
        commands << u"picture:"_qs + QString::number(picture.label.width()) + u'x' +
                        QString::number(picture.label.height());
        // Entry n here belongs to the nth "picture:" command, which holds the size alone.
        pictures << picture.label;
    }
    void labelEnd(const parselabels::ThermalLabelEnd& end) override { commands << QStringLiteral("end:") + end.copies; }

    parselabels::ThermalSettings given;  // the settings of the last print
    bool portOpens = true;
    bool opened = false;
    QStringList commands;
    QList<double> scales;  // the dots per point of each text
    QList<QImage> pictures;
};

}  // namespace ambrel::testing
