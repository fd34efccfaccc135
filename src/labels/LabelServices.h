#pragma once

#include "labels/ThermalSink.h"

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

// The thermal printer driver: the settings window, the spool file and the printer's command
// language, which takes the labels of a print as a ThermalSink. The default opens no spool file,
// so that nothing is printed, and drops what it is given.
class ThermalPrinter : public ThermalSink {
public:
    virtual ThermalSettings settings() { return {}; }
    // Creates the spool file anew; false when it cannot, or when the commands go to the log.
    virtual bool openport() { return false; }
    virtual void closeport() {}
    virtual QString spoolFile() const { return {}; }
    virtual void sendfileprinter(const QString& /*file*/, const QString& /*queue*/) {}

    void labelStart(const ThermalLabelStart& /*start*/) override {}
    void text(const ThermalText& /*text*/) override {}
    void barcode(const ThermalBarcode& /*barcode*/) override {}
    void picture(const ThermalPicture& /*picture*/) override {}
    void labelEnd(const ThermalLabelEnd& /*end*/) override {}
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
    std::shared_ptr<ThermalPrinter> thermal = std::make_shared<ThermalPrinter>();
    std::shared_ptr<LayoutDesigner> designer = std::make_shared<LayoutDesigner>();

    LabelServices();
    static LabelServices& current();
    // Back to the providers that give nothing, and a detached window (tests).
    static void reset();
};

// Shorthands for the providers in force.
WindowLink& window();
RecordServices& records();
ThermalPrinter& thermal();

}  // namespace ambrel::parselabels
