#pragma once

#include "platform/Result.h"

#include <QString>
#include <QStringList>

// The batch printer: prints a layout file into a PDF file without the program's windows, from the
// layout's own records or from a CSV file or a database of the program given in their place.
namespace ambrel::batchprint {

struct Options {
    QString layout;    // the layout file
    QString csv;       // a CSV file read instead of the layout's records
    QString database;  // a database of the program (its key or configured name) instead
    QString pdf;       // the file written
};

// "ambrel-print LAYOUT [--csv FILE | --database NAME] --pdf OUT"
QString usage();

// The options of a command line (without the program's name), or why they are none.
platform::Result<Options> readArguments(const QStringList& arguments);

// What a print needs of the program: its settings and its database connection, from the
// application folder (AMBREL_HOME, or the program's own folder).
void startEngine();

// Prints every record of the layout, page after page of its grid, into the PDF file, whose pages
// have the layout's page size (A4 when it gives none) and no margins. The file is written whole
// or not at all. A layout that cannot be read, a source that cannot be opened or that gives no
// record, and a file that cannot be written are failures with their cause.
[[nodiscard]] platform::Status printToPdf(const Options& options);

}  // namespace ambrel::batchprint
