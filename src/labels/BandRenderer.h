#pragma once

#include "data/Connections.h"
#include "labels/Parselabels.h"

#include <QString>

class QPainter;

namespace ambrel::importstuff {
class CSVRecordSet;
}
namespace ambrel::platform {
class RecordSet;
}

namespace ambrel::parselabels {

class ExportStream;

// One call of the band renderer: a page header, one label cell or a page footer.
struct BandCall {
    QPainter* g = nullptr;  // nullptr: a page laid out without output
    const platform::RecordSet* record = nullptr;
    int bandX = 0;  // the band's origin on the page, whole millimetres
    int bandY = 0;
    QString text;     // the band's element lines, separated by CR
    int offsetX = 0;  // points added before scaling (the page printer's page offsets)
    int offsetY = 0;
    OutputMode mode = OutputMode::Screen;
    ExportStream* stream = nullptr;  // the export file of CSV and tab jobs
    Band band = Band::Body;
    databaseutils::Connection database;  // the job's database
    importstuff::CSVRecordSet* csv = nullptr;
};

// Walks the band's element lines in order (one leading LF of a line dropped, empty lines skipped),
// merges each line's data template with the record and hands the element to its kind by the
// line's first two characters: "<S" query, "<I" indicator box, "<L" line, "<R" rectangle, "<P"
// picture, "<T" text, "<B" barcode; any other line does nothing. In the export modes the texts
// and barcodes of the band make one row of the file or list.
void parselabel(const BandCall& call);

}  // namespace ambrel::parselabels
