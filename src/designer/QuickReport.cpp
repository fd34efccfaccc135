/*
 * Composes the text of a new layout from the quick report form and returns it with a file name,
 * writing nothing itself. buildQuickReport() checks the form, resolves the table and the where
 * clause, and then appends the lines from the label line to the last element or footer. The across
 * arrangement sets the fields side by side under a drawn header, and the other stacks them within
 * each label. Texts are put into lines without escaping, so the checks have to come first, and a
 * new form text that reaches a line needs a check as well.
 */
#include "designer/QuickReport.h"

#include "designer/ElementLines.h"
#include "platform/Numbers.h"
#include "platform/Text.h"

#include <QStringList>

namespace ambrel::designer {

namespace {

using platform::Status;

// One table the wizard can report on: its name in the query, the start of its column names, and
// what is taken off a field number to get the column's own number.
struct Table {
    QStringView name;
    QStringView prefix;
    int offset;  // the wizard numbers location fields from 75
};
constexpr Table kTables[] = {
    {u"items", u"itemfield", 0},
    {u"users", u"userfield", 0},
    {u"locations", u"locfield", 75},
};

// The pointer refers to the constant table above and stays valid; an unknown name gives null,
// which columnName() accepts.
const Table* tableNamed(const QString& name) {
    for (const Table& table : kTables) {
        if (platform::sameText(table.name, name)) return &table;
    }
    return nullptr;
}

double number(const QString& text) { return platform::leadingNumber(text); }

// Where the across arrangement's header ends, in millimetres from the page's top.
constexpr double kAcrossHeaderDepth = 20;

QString columnName(const Table* table, const QString& fieldNumber) {
    if (table == nullptr) return {};
    // Field number 78 of locations gives "locfield3". The number is converted and printed again,
    // so the typed text itself never enters the column name.
    return table->prefix.toString() + numberText(number(fieldNumber) - table->offset);
}

// The texts the form puts into lines of the layout as they stand.
bool fitsLayout(const QuickReportForm& form) {
    // Texts missing from this list are dealt with elsewhere: the title by checkLayoutName(), the
    // typed value by selectionOf(), the selection's field number by conversion, while the table
    // name and the barcode field are only compared.
    for (const QString* text :
         {&form.pageWidth, &form.pageHeight, &form.leftMargin, &form.topMargin, &form.rows, &form.rowHeight,
          &form.columns, &form.columnWidth, &form.barcodeHeight, &form.database}) {
        if (!fitsField(*text)) return false;
    }
    for (const ReportField& field : form.fields) {
        if (!fitsField(field.caption) || !fitsField(field.number)) return false;
    }
    return true;
}

// The one place a typed value stands in the stored query: an SQL text in single quotes, each
// quote inside doubled. Backslashes (which MariaDB reads as escapes) and "%<" (the start of a
// placeholder, which the engine fills in when printing) cannot be stored as typed.
Status checkTypedValue(const QString& value) {
    if (!fitsField(value) || value.contains(u'\\') || value.contains(QStringLiteral("%<"))) {
        return Status::failure(QStringLiteral("The selection value cannot hold \"|\", \"\\\", \"%<\" or a line break"));
    }
    return Status::success();
}

// Turns O'Brien into 'O''Brien'. The text is taken by value because replace() changes it in place.
QString sqlText(QString value) { return u'\'' + value.replace(u'\'', QStringLiteral("''")) + u'\''; }

// The clause starts with a space, as it is joined straight onto the table's name, and an empty one
// selects every row. At most one prompt is filled, since a form has a single selection value.
struct Selection {
    QString clause;
    QString prompts[3];
};

platform::Result<Selection> selectionOf(const QuickReportForm& form, const Table* table) {
    Selection selection;
    if (form.selectionField.isEmpty()) return selection;
    // The comparison goes into the query as it stands, so only these four are let through.
    if (form.comparison != u"=" && form.comparison != u"like" && form.comparison != u"<" && form.comparison != u">")
        return Status::failure(QStringLiteral("Choose how the selection compares"));
    QString value;
    int prompt = -1;
    switch (form.value) {
        case SelectionValue::Typed:
            if (Status fits = checkTypedValue(form.typedValue); !fits) return fits;
            value = sqlText(form.typedValue);
            break;
        case SelectionValue::New:
            value = QStringLiteral("'NEW'");
            break;
        case SelectionValue::Out:
            value = QStringLiteral("'OUT'");
            break;
        case SelectionValue::In:
            value = QStringLiteral("'IN'");
            break;
        case SelectionValue::Empty:
            value = QStringLiteral("''");
            break;
        case SelectionValue::Prompt1:
        case SelectionValue::Prompt2:
        case SelectionValue::Prompt3:
            // Relies on Prompt1 to Prompt3 following one another in the enumeration: Prompt2 gives
            // 1, and so the placeholder '%<f3>'.
            prompt = int(form.value) - int(SelectionValue::Prompt1);
            // Prompts 1 to 3 are the answers in the reports page's fields labstart 2 to 4.
            value = QStringLiteral("'%<f%1>'").arg(prompt + 2);
            // Here the typed text is the prompt's wording and not a value in the query, so only
            // the limits of a layout field apply and a backslash may stand.
            if (!fitsField(form.typedValue))
                return Status::failure(QStringLiteral("A prompt cannot hold \"|\" or a line break"));
            selection.prompts[prompt] =
                form.typedValue.isEmpty() ? QStringLiteral("Custom Field %1").arg(prompt + 1) : form.typedValue;
            break;
    }
    // Field 3 of items compared by "like" with Prompt1 gives " where itemfield3 like '%<f2>'".
    selection.clause =
        QStringLiteral(" where ") + columnName(table, form.selectionNumber) + u' ' + form.comparison + u' ' + value;
    return selection;
}

void acrossElements(const QuickReportForm& form, const Table* table, QStringList& lines) {
    const auto n = qsizetype(form.fields.size());
    // The left margin is taken off twice, once for each side: a width of 210 with a margin of 10
    // and five fields gives columns of 38 mm at X 0, 38, 76, 114 and 152. There must be at least
    // one field, which buildQuickReport() has checked.
    const double colW = (number(form.columnWidth) - 2 * number(form.leftMargin)) / double(n);
    double x = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const ReportField& field = form.fields[std::size_t(i)];
        const QString data = columnName(table, field.number);
        const QString item = QString::number(i);
        // The barcode's field is recognised by its caption, so fields that share that caption all
        // become barcodes.
        if (!form.barcodeField.isEmpty() && field.caption == form.barcodeField) {
            // W is the scale in per cent, so the column's width goes into Width instead.
            lines << QStringLiteral("<Barcode|X=%1|Y=0|W=80|H=%2|Data=%3|Type=Code 128|Width=%4|Align=Centre|Item=%5>")
                         .arg(numberText(x), form.barcodeHeight, data, numberText(colW), item);
        } else {
            lines << QStringLiteral(
                         "<Text|X=%1|Y=0|W=%2|H=%3|Data=%4|Font=Helvetica|Size=10|Style=|Align=Left|Item=%5>")
                         .arg(numberText(x), numberText(colW), form.rowHeight, data, item);
        }
        x += colW;
    }
}

void downElements(const QuickReportForm& form, const Table* table, QStringList& lines) {
    const auto n = qsizetype(form.fields.size());
    const QString width = numberText(number(form.columnWidth));
    // The 2 mm taken off are the space above the first row, where y starts below. A row height of
    // 32 with three fields gives rows of 10 mm; a 15 mm barcode then cuts them by 5/3 to 8.33333
    // mm.
    double rowH = (number(form.rowHeight) - 2) / double(n);
    const double barcodeHeight = number(form.barcodeHeight);
    // Rows share the height the barcode leaves, even when the barcode's field is not among them.
    if (!form.barcodeField.isEmpty() && rowH < barcodeHeight) rowH -= (barcodeHeight - rowH) / double(n);
    double y = 2;
    for (qsizetype i = 0; i < n; ++i) {
        const ReportField& field = form.fields[std::size_t(i)];
        const QString data = columnName(table, field.number);
        const QString item = QString::number(i);
        if (!form.barcodeField.isEmpty() && field.caption == form.barcodeField) {
            lines << QStringLiteral("<Barcode|X=0|Y=%1|W=80|H=%2|Data=%3|Type=Code 128|Width=%4|Align=Centre|Item=%5>")
                         .arg(numberText(y), form.barcodeHeight, data, width, item);
            // A barcode taller than a row moves what follows by its full height: with rows of 8
            // and a barcode of 15, 7 is added here and 8 at the end of the loop.
            if (rowH < barcodeHeight) y += barcodeHeight - rowH;
        } else {
            lines << QStringLiteral(
                         "<Text|X=0|Y=%1|W=%2|H=%3|Data=%4|Font=Helvetica|Size=10|Style=|Align=Centre|Item=%5>")
                         .arg(numberText(y), width, numberText(rowH), data, item);
        }
        y += rowH;
    }
}

}  // namespace

// The name serves as the file's name and also stands in the title and headings lines, so it has to
// suit both. An empty name passes here; buildQuickReport() refuses it beforehand.
Status checkLayoutName(const QString& name) {
    const bool refused = name.contains(u'/') || name.contains(u'\\') || name.contains(QStringLiteral("..")) ||
                         name.startsWith(u'.') || name.contains(u'|') || name.contains(u'=') || name.contains(u'\r') ||
                         name.contains(u'\n') || name.contains(QChar(0));
    if (!refused) return Status::success();
    return Status::failure(
        QStringLiteral("A layout's name cannot hold a folder separator, \"..\", \"|\", \"=\" or a line break, nor "
                       "begin with \".\""));
}

platform::Result<QuickReport> buildQuickReport(const QuickReportForm& form) {
    if (form.title.isEmpty()) return Status::failure(QStringLiteral("You have not entered a title for the report"));
    if (form.fields.empty()) return Status::failure(QStringLiteral("You have not set any fields for the report"));
    if (Status name = checkLayoutName(form.title); !name) return name;
    if (!fitsLayout(form))
        return Status::failure(QStringLiteral("The report's settings cannot hold \"|\" or a line break"));

    const Table* table = tableNamed(form.table);
    // This reports a bad comparison, value or prompt before any line is composed.
    platform::Result<Selection> selection = selectionOf(form, table);
    if (!selection) return selection.status();

    // The across header is drawn from the page's corner down to its double rule (2 points wide at
    // 18.5611 mm) while the rows start at the label line's top margin: they begin below the header.
    const QString top =
        form.across && number(form.topMargin) < kAcrossHeaderDepth ? numberText(kAcrossHeaderDepth) : form.topMargin;
    QStringList lines;
    // All fourteen places are filled in a single arg() call, so a "%1" typed into a setting is
    // left alone; chained calls would fill it in. The order matches the positions that
    // readPageSetup() reads: the query is field 8, the database 9 and the prompts 12 to 14.
    lines << QStringLiteral("<Label|T=%1|L=%2|A=%3|D=%4|W=%5|H=%6|select * from %7%8|%9|PW=%10|PL=%11|%12|%13|%14|>")
                 .arg(top, form.leftMargin, form.columns, form.rows, form.columnWidth, form.rowHeight,
                      table != nullptr ? table->name.toString() : QString(), selection->clause, form.database,
                      form.pageWidth, form.pageHeight, selection->prompts[0], selection->prompts[1],
                      selection->prompts[2]);
    lines << QStringLiteral("<Title=") + form.title + u'>';

    const auto n = qsizetype(form.fields.size());
    QString widths = QStringLiteral("<Colwidths|");
    // Whole-number division rounds down: three fields give "33%|33%|33%|", and the closing "100%"
    // entry follows them.
    for (qsizetype i = 0; i < n; ++i) widths += QString::number(100 / n) + QStringLiteral("%|");
    lines << widths + QStringLiteral("100%|>");

    lines << QStringLiteral("<Header>");
    QString headings = QStringLiteral("<Headings=") + form.title + u'|';
    for (const ReportField& field : form.fields) headings += field.caption + u'|';
    // Only the chosen fields are headed: a blank heading would be a column of its own in the CSV
    // export and the list.
    lines << headings + u'>';
    if (form.across) {
        // No arg() is applied here, so "%CompanyInfo0" reaches the layout as written.
        lines << QStringLiteral(
            "<Text|X=10|Y=8.5611|W=50.05|H=8.46667|Data=%CompanyInfo0|Font=Helvetica|Size=14|Style=Bold|Align=>");
        lines << QStringLiteral(
                     "<Text|X=60|Y=8.5611|W=140.05|H=8.46667|Data=\"%1 at //\"|Font=Helvetica|Size=14|Style=Bold|"
                     "Align=Right>")
                     .arg(form.title);
        lines << QStringLiteral("<Line|X=0|Y=18.5611|W=%1|H=0|WW=2||||>").arg(form.pageWidth);
        lines << QStringLiteral("<Line|X=0|Y=17.5611|W=%1|H=0|WW=1||||>").arg(form.pageWidth);
    }
    lines << QStringLiteral("</Header>");

    if (form.across) {
        acrossElements(form, table, lines);
        // A line that begins "<Footer" is also where LayoutDesign::insert() puts new elements,
        // just before it; the down arrangement has none, so there they go to the end.
        lines << QStringLiteral("<Footer=25=>");
        lines << QStringLiteral("<Line|X=0|Y=1.5611|W=%1|H=0|WW=1||||>").arg(form.pageWidth);
        lines << QStringLiteral(
            "<Text|X=10|Y=2.5611|W=49.05|H=10.46667|Data=\"Page ##\"|Font=Helvetica|Size=14|Style=Bold|Align=>");
        lines << QStringLiteral("</Footer>");
    } else {
        downElements(form, table, lines);
    }
    // join() puts a carriage return only between lines, so the last one is added by hand and the
    // text ends with a line end.
    return QuickReport{.fileName = form.title, .text = lines.join(u'\r') + u'\r'};
}

}  // namespace ambrel::designer
