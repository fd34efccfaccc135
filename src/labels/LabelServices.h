#pragma once

#include "labels/ThermalSink.h"
#include "platform/Result.h"

#include <QImage>
#include <QString>

#include <memory>

class QPainter;

namespace ambrel::platform {
class Database;
class RecordSet;
}  // namespace ambrel::platform

namespace ambrel::parselabels {

class WindowLink;

// What the record pages provide to printing: an item's depreciation schedule and the picture
// stored with a record. The defaults give nothing.
class RecordServices {
public:
    virtual ~RecordServices();
    // The schedule of the record, lines ended by CR ("Year ...: amount", then "Current Value:
    // amount"); with no record, that of the item on the item page. Empty when there is none.
    virtual QString calcdepreciation(const platform::RecordSet* record);
    // The picture stored with the record set's current record; a null picture when it has none.
    virtual QImage attachedPicture(const platform::RecordSet& record, platform::Database& database);
};

// The thermal printer driver: a print's output (the spool file, or the log in its place), the
// print queue and the printer's command language, which takes the labels of a print as a
// ThermalSink. The program installs its driver; with none installed a thermal print says so.
class ThermalPrinter : public ThermalSink {
public:
    // Starts a print of these settings: the spool file made anew, or the log opened.
    virtual platform::Status openport(const ThermalSettings& settings) = 0;
    // Ends the print's output; a write that failed, or a label the printer cannot take, is told.
    virtual platform::Status closeport() = 0;
    // Hands the spool file to the print queue (nothing to do when the commands went to the log).
    virtual platform::Status sendfileprinter(const QString& queue) = 0;
    // The characters of the last print's texts and barcodes that the printer's language cannot
    // send, label by label, once its port has closed: what the operator decides on before the
    // print is sent. Empty when every character goes out as it is.
    virtual QString unsendable() const { return {}; }
};

// The layout designer's outline of the element under the pointer or selected, drawn while a
// layout is edited. The default draws nothing.
class LayoutDesigner {
public:
    virtual ~LayoutDesigner();
    virtual void hiliteselection(QPainter& /*g*/, int /*x*/, int /*y*/, int /*width*/, int /*height*/,
                                 int /*lineNumber*/, int /*band*/) {}
};

// The subsystems the label engine calls; each starts as a provider that gives nothing, and a
// subsystem installs its own at start-up.
struct LabelServices {
    std::shared_ptr<WindowLink> window;
    std::shared_ptr<RecordServices> records = std::make_shared<RecordServices>();
    std::shared_ptr<ThermalPrinter> thermal;  // none until the program installs its driver
    std::shared_ptr<LayoutDesigner> designer = std::make_shared<LayoutDesigner>();

    LabelServices();
    static LabelServices& current();
    // Back to the providers that give nothing, and a detached window (tests).
    static void reset();
};

// Shorthands for the providers in force.
WindowLink& window();
RecordServices& records();
ThermalPrinter* thermal();

}  // namespace ambrel::parselabels
