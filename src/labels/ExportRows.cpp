/*
 * Writes a job's export: a heading row taken from the layout's header, then one row for each call,
 * sent to the job's stream or added to its list. setheadings chooses its target by the output
 * mode, while the two row functions go by whether the job has a stream or a list. Both take their
 * texts from the job's itemtext, so a label's values have to be collected before its row is put
 * out.
 */
#include "labels/ExportRows.h"

#include "data/Gateway.h"

#include "labels/LabelList.h"
#include "labels/LabelServices.h"
#include "labels/LayoutLine.h"
#include "labels/PrintJob.h"
#include "labels/WindowLink.h"
#include "platform/Text.h"

#include <QRegularExpression>
#include <QStringList>

namespace ambrel::parselabels {

namespace {

// An index past the last line reads as an empty line, which is what ends this otherwise unbounded
// loop. A leading LF is dropped first, so a layout with CR LF ends is matched like one with CR
// alone.
QString headingLine(const QString& header) {
    const QStringList lines = header.split(u'\r');
    for (qsizetype i = 2;; ++i) {
        QString line = i < lines.size() ? lines.at(i) : QString();
        if (line.startsWith(u'\n')) line.remove(0, 1);
        if (platform::startsWithText(line, u"<Headings")) return line;
        if (line.isEmpty()) return {};
    }
}

QString tabSafe(QString value) {
    // CR LF is tried before the single characters, so a pair becomes one blank and not two.
    static const QRegularExpression breaks(QStringLiteral("\r\n|[\r\n\t]"));
    return value.replace(breaks, QStringLiteral(" "));
}

// The ID columns that name a record, in the order they are looked for.
struct IdColumn {
    QStringView column;
    QStringView table;
};
constexpr IdColumn kIdColumns[] = {
    {u"itemfield0", u"items"}, {u"itemid", u"items"},        {u"userfield0", u"users"},
    {u"userid", u"users"},     {u"locfield0", u"locations"},
};

std::optional<RowRecord> rowRecordOf(const platform::RecordSet* record) {
    if (record == nullptr) return std::nullopt;
    for (const IdColumn& id : kIdColumns) {
        if (const auto field = databaseutils::getfield(record, id.column))
            return RowRecord{.table = id.table.toString(), .id = field->stringValue()};
    }
    return std::nullopt;
}

}  // namespace

QString csvQuoted(const QString& value) {
    QString quoted = value;
    // The text a"b comes out as "a""b".
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

void setheadings(const PrintJob& job, const QString& header) {
    const OutputMode mode = job.mode();
    ExportStream* stream = job.settings.stream;
    LabelList* list = job.settings.list;
    const QString heading = headingLine(header);
    if (mode == OutputMode::List) window().setPageTitle(LayoutLine::keyedValue(heading.section(u'|', 0, 0)));
    if (!heading.isEmpty()) {
        const LayoutLine fields(heading);
        // With four fields k runs from 1 to 2 and puts fields 2 and 3 into columns 0 and 1; the
        // first field holds the title and the last closes the line.
        for (int k = 1; k <= fields.count() - 2; ++k) {
            const QString text = fields.whole(k + 1);
            if (mode == OutputMode::CsvFile && stream != nullptr) stream->write(csvQuoted(text) + u',');
            if (mode == OutputMode::List && list != nullptr) list->setHeading(k - 1, text);
        }
    }
    // Stands outside the heading test, so a CSV file without headings still begins with an empty
    // line.
    if (mode == OutputMode::CsvFile && stream != nullptr) stream->write(ExportStream::kLineEnd.toString());
}

void outputdatatofile(const PrintJob& job, RowKind kind) {
    ExportStream* stream = job.settings.stream;
    if (stream == nullptr) return;
    QStringList values;
    for (int i = 0; i < job.linenumitems && i < kSlots; ++i) {
        const QString& text = job.itemtext[std::size_t(i)];
        values.append(kind == RowKind::Csv ? csvQuoted(text) : tabSafe(text));
    }
    stream->writeLine(values.join(kind == RowKind::Csv ? u',' : u'\t'));
}

void outputtolistbox(const PrintJob& job, const platform::RecordSet* record) {
    LabelList* list = job.settings.list;
    if (list == nullptr) return;
    const int row = list->addRow(QStringLiteral("1"));
    // Column 0 replaces the "1" the row was added with, unless the job has no texts. Texts beyond
    // the list's columns are left out.
    for (int column = 0; column < job.linenumitems && column < kSlots && column < list->columnCount(); ++column)
        list->setCell(row, column, job.itemtext[std::size_t(column)]);
    if (const std::optional<RowRecord> made = rowRecordOf(record)) list->setRowRecord(row, *made);
}

}  // namespace ambrel::parselabels
