#pragma once

#include "labels/Parselabels.h"
#include "platform/AtomicWriter.h"
#include "platform/Result.h"

#include <QString>

namespace ambrel::platform {
class RecordSet;
}

namespace ambrel::parselabels {

class PrintJob;

// The file of a CSV or tab export: UTF-8, every line (the heading row included) ended by CR LF.
// The file is written whole at the end of the job or not at all.
class ExportStream {
public:
    explicit ExportStream(QString path) : writer_(std::move(path)) {}

    [[nodiscard]] platform::Status open() { return writer_.open(); }
    void write(const QString& text) { writer_.writeText(text); }
    void writeLine(const QString& text) { writer_.writeText(text + kLineEnd.toString()); }
    [[nodiscard]] platform::Status close() { return writer_.commit(); }
    const QString& path() const { return writer_.path(); }

    static constexpr QStringView kLineEnd = u"\r\n";

private:
    platform::AtomicWriter writer_;
};

// The kinds of export row.
enum class RowKind { Csv = 0, Tab = 1 };

// The heading row of an export job, from the header's "<Headings=title|heading|...|>" line (the
// first line from the layout's third on that begins "<Headings", searched up to the first empty
// line): list mode sets the page title and the job list's column headings; a CSV file gets one
// line of the headings, each in double quotes and followed by a comma; a tab file gets none.
void setheadings(const PrintJob& job, const QString& header);

// One label's texts (the job's itemtext 0 to linenumitems - 1) as one line of its file: CSV
// values in double quotes with every quote inside doubled, separated by commas; tab values
// separated by tabs, with tabs and line ends inside a value turned into blanks. Nothing without
// a file.
void outputdatatofile(const PrintJob& job, RowKind kind);
// One label's texts as a row of the job's list; nothing without one. A row made from a record of
// the items, users or locations, or from a loan or log row that names its item, knows that record
// (an item before a user before a location), so that the list opens the record of the row whatever
// column holds its ID.
void outputtolistbox(const PrintJob& job, const platform::RecordSet* record);

// A value in CSV quotes.
QString csvQuoted(const QString& value);

}  // namespace ambrel::parselabels
