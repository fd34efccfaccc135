#pragma once

#include "data/dump/DumpReport.h"
#include "platform/Result.h"

#include <QString>

#include <functional>

// Writing the upgrade dump: every table of the item, user, log and location databases, row by row,
// into one file per database in the folder "Exports" (the format is in DumpFormat.h).
namespace ambrel::databaseutils {

struct ExportOptions {
    // The settings window's "Convert Old ISBNs To New": item IDs that are ISBN-10s become ISBN-13s,
    // in every table that holds item IDs.
    bool convertIsbns = false;
};

// The settings window's "Export Databases For Upgrade": backs up the four databases, writes their
// dump files and tells the operator how many rows of each table were written, or why it stopped
// (the last message of the outcome).
platform::Status exportforimport(const ExportOptions& options = {});

// Writes the dump file of one database. The file is replaced only when it was written whole; an
// earlier one stays otherwise. Its messages are those of opening the database.
DatabaseTally exportdatabase(const QString& name, const ExportOptions& options = {});

// A valid ISBN-10 (nine digits and a check digit, "X" for 10, that its weighted sum proves) as its
// thirteen-digit form: "978", its first nine digits and the EAN-13 check digit that the barcode
// engine gives. Any other value, and every value while no barcode engine is installed, stays as
// it is.
QString updateisbns(const QString& old);
bool isIsbn10(const QString& text);

// The barcode engine's text of a code (barcodes::makecode): the bar pattern, and as its last line
// (lines separated by CR) the human-readable text with ";" fill characters. The label engine
// installs it.
using MakeCode = std::function<QString(const QString& symbology, const QString& code, double size, double height,
                                       double ratio, int humanReadable, int extra)>;
void setMakecode(MakeCode makecode);

}  // namespace ambrel::databaseutils
