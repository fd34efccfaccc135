#pragma once

#include "labels/LayoutLine.h"
#include "labels/PrintJob.h"

#include <QString>

#include <optional>

class QPainter;

namespace ambrel::importstuff {
class CSVRecordSet;
}
namespace ambrel::platform {
class Database;
class RecordSet;
}  // namespace ambrel::platform

namespace ambrel::parselabels {

// Millimetres of a layout as whole device pixels: points (1/72 inch) times the device scale,
// with the printer's page offsets (points) added before scaling and the band's origin (whole
// millimetres) before converting.
struct DeviceGeometry {
    int offsetX = 0;
    int offsetY = 0;
    int bandX = 0;
    int bandY = 0;
    double scale = 1;

    int x(double mm) const;
    int y(double mm) const;
    int length(double mm) const;
    int points(double pt) const;  // a pen width or text size in points
};

// What one band call fetches at most once, and only when an element needs it.
class BandResources {
public:
    // Today's short date.
    const QString& today();
    // The folder "Images" beside the application, made when missing; empty when it cannot be.
    const QString& imagesFolder();

private:
    std::optional<QString> today_;
    std::optional<QString> images_;
};

// One element line being rendered for the current record.
struct ElementCall {
    PrintJob* job = nullptr;
    QPainter* g = nullptr;  // nullptr: nothing is drawn
    const LayoutLine* line = nullptr;
    ElementSetup* setup = nullptr;  // the line's, in the job
    QString data;                   // field 6 merged with the record
    int x = 0;                      // device pixels
    int y = 0;
    int lineNumber = 0;  // in the band's text, from 1
    Band band = Band::Body;
    const DeviceGeometry* geometry = nullptr;
    BandResources* resources = nullptr;
    const platform::RecordSet* record = nullptr;
    platform::Database* database = nullptr;
    importstuff::CSVRecordSet* csv = nullptr;
};

void renderText(const ElementCall& element);
void renderBarcode(const ElementCall& element);
void renderLine(const ElementCall& element);
void renderRectangle(const ElementCall& element);
void renderIndicator(const ElementCall& element);
void renderPicture(const ElementCall& element);

// The text codes of a text element: "/r" and "/R" line breaks, "##" the page number, "//" the
// date, "/c" the count and "/v" followed by a slot number a total.
QString replaceTextCodes(const PrintJob& job, QString text, BandResources& resources);

// Adds a text or barcode value to the export row of the job's current label.
void collect(PrintJob& job, const QString& text);

}  // namespace ambrel::parselabels
