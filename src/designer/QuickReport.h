#pragma once

#include "platform/Result.h"

#include <QString>

#include <vector>

namespace ambrel::designer {

// One field of the report, as the wizard's list of report fields holds it.
struct ReportField {
    QString number;   // the field's number in the wizard's lists (locations: 75 plus the column)
    QString caption;  // as the record page shows it
};

// What the selection compares the field with.
enum class SelectionValue {
    Typed,    // the value typed beside it
    New,      // "NEW"
    Out,      // "OUT"
    In,       // "IN"
    Empty,    // the empty text
    Prompt1,  // what the operator types into the layout's first prompt when printing
    Prompt2,
    Prompt3,
};

// The report wizard's form. Sizes are the texts as typed: they go into the layout as they stand,
// and the arrangement works with their numbers.
struct QuickReportForm {
    QString title;  // also the layout's file name
    QString table;  // "items", "users" or "locations"
    QString database;
    std::vector<ReportField> fields;
    QString pageWidth, pageHeight, leftMargin, topMargin, rows, rowHeight, columns, columnWidth;
    bool across = true;    // "Across"; otherwise "Down"
    QString barcodeField;  // the caption of the field printed as a barcode; empty for none
    QString barcodeHeight;
    QString selectionField;   // the caption of the field the records are selected by; empty for all
    QString selectionNumber;  // that field's number
    QString comparison;       // "=", "like", "<" or ">"
    SelectionValue value = SelectionValue::Typed;
    QString typedValue;  // the typed value, or the caption of a prompt
};

// The layout that the form makes: its file name and its text, every line ended by CR.
struct QuickReport {
    QString fileName;
    QString text;
};

// Checks the form and makes its layout: a label line (the grid, the query on the table with the one
// selection condition, the prompts), the title, the column widths, a header with the headings (and,
// across, the organisation's name, the title with the date and a double rule), one element a field,
// and across a footer with a rule and the page number. The reason, in the operator's words, when
// the form has no title or no field, or a text that the layout or its file name cannot hold.
platform::Result<QuickReport> buildQuickReport(const QuickReportForm& form);

// Whether a name can be a layout's file name in the layout folder: no folder separator, no "..",
// no leading ".", no "|", "=" or line break; the reason when it cannot.
platform::Status checkLayoutName(const QString& name);

}  // namespace ambrel::designer
