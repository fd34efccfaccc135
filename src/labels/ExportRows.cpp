#include "labels/ExportRows.h"

#include "labels/LabelList.h"
#include "labels/LabelServices.h"
#include "labels/LayoutLine.h"
#include "labels/WindowLink.h"
#include "platform/Text.h"

#include <QRegularExpression>
#include <QStringList>

namespace ambrel::parselabels {

namespace {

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
    static const QRegularExpression breaks(QStringLiteral("\r\n|[\r\n\t]"));
    return value.replace(breaks, QStringLiteral(" "));
}

}  // namespace

QString csvQuoted(const QString& value) {
    QString quoted = value;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

void setheadings(const QString& header, OutputMode mode, ExportStream* stream) {
    const QString heading = headingLine(header);
    if (mode == OutputMode::List) window().setPageTitle(LayoutLine::keyedValue(heading.section(u'|', 0, 0)));
    if (!heading.isEmpty()) {
        const LayoutLine fields(heading);
        for (int k = 1; k <= fields.count() - 2; ++k) {
            const QString text = fields.whole(k + 1);
            if (mode == OutputMode::CsvFile && stream != nullptr) stream->write(csvQuoted(text) + u',');
            if (mode == OutputMode::List && templist != nullptr) templist->setHeading(k - 1, text);
        }
    }
    if (mode == OutputMode::CsvFile && stream != nullptr) stream->write(ExportStream::kLineEnd.toString());
}

void outputdatatofile(ExportStream* stream, RowKind kind) {
    if (stream == nullptr) return;
    QStringList values;
    for (int i = 0; i < linenumitems && i < kSlots; ++i) {
        const QString& text = itemtext[std::size_t(i)];
        values.append(kind == RowKind::Csv ? csvQuoted(text) : tabSafe(text));
    }
    stream->writeLine(values.join(kind == RowKind::Csv ? u',' : u'\t'));
}

void outputtolistbox() {
    if (templist == nullptr) return;
    const int row = templist->addRow(QStringLiteral("1"));
    for (int column = 0; column < linenumitems && column < kSlots && column < templist->columnCount(); ++column)
        templist->setCell(row, column, itemtext[std::size_t(column)]);
}

}  // namespace ambrel::parselabels
