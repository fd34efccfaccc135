#pragma once

#include "data/Connections.h"
#include "labels/Parselabels.h"
#include "labels/PrintJob.h"

#include <QString>

class QPainter;

namespace ambrel::importstuff {
class CSVRecordSet;
}
namespace ambrel::platform {
class RecordSet;
}

namespace ambrel::parselabels {

class Block;

// One call of the band renderer: a page header, one label cell or a page footer.
struct BandCall {
    QPainter* g = nullptr;  // nullptr: a page laid out without output
    const platform::RecordSet* record = nullptr;
    int bandX = 0;  // the band's origin on the page, whole millimetres
    int bandY = 0;
    Band band = Band::Body;
    platform::Database* database = nullptr;  // the job's database
    importstuff::CSVRecordSet* csv = nullptr;
};

// Walks the block's element lines in order, merges each line's data template with the record and
// hands the element to its kind: "<S" query, "<I" indicator box, "<L" line, "<R" rectangle, "<P"
// picture, "<T" text, "<B" barcode; any other line does nothing. In the export modes the texts
// and barcodes of the band make one row of the job's file or list.
void parselabel(PrintJob& job, const Block& block, const BandCall& call);

}  // namespace ambrel::parselabels
