// The comma-separated file reader: any bytes give records; a record read again (after
// movePrevious() or moveFirst()) is the same record; and the records written out by the label
// engine's CSV export read back as the same values.
#include "FuzzSupport.h"

#include "import/CSVRecordSet.h"
#include "labels/ExportRows.h"
#include "labels/PrintJob.h"

#include <QDir>
#include <QFileInfo>
#include <QList>
#include <QStringList>

using namespace ambrel;
using importstuff::CSVRecordSet;

namespace {

QStringList current(const CSVRecordSet& reader) {
    QStringList fields;
    for (int i = 1; i <= reader.fieldCount(); ++i) fields.append(reader.idxField(i)->stringValue());
    return fields;
}

QString shown(const QList<QStringList>& records) {
    QStringList lines;
    for (const QStringList& record : records) lines.append(u'[' + record.join(QStringLiteral("][")) + u']');
    return lines.join(u'\n');
}

// Every record of the file. A record takes at least one byte, so a reader that gives more records
// than the file has bytes never ends.
QList<QStringList> readAll(const QString& path, qsizetype bytes) {
    CSVRecordSet reader(path);
    QList<QStringList> records;
    while (!reader.eof()) {
        fuzzing::check(records.size() < bytes, "the reader ends", shown(records));
        const QStringList record = current(reader);
        reader.movePrevious();
        reader.moveNext();
        fuzzing::check(current(reader) == record, "a record read again is the same",
                       shown({record}) + QStringLiteral("\n<>\n") + shown({current(reader)}));
        records.append(record);
        reader.moveNext();
    }
    if (!records.isEmpty()) {
        reader.moveFirst();
        fuzzing::check(current(reader) == records.first(), "moveFirst() reads the first record again",
                       shown({records.first()}) + QStringLiteral("\n<>\n") + shown({current(reader)}));
    }
    return records;
}

// The records as the CSV export writes them: one line each, at most an export row's slots.
QList<QStringList> exported(const QList<QStringList>& records, const QString& path) {
    parselabels::ExportStream stream(path);
    fuzzing::check(stream.open().ok(), "the export file opens", path);
    parselabels::PrintJob job({.mode = parselabels::OutputMode::CsvFile, .stream = &stream});
    QList<QStringList> written;
    for (const QStringList& record : records) {
        const QStringList row = record.mid(0, parselabels::kSlots);
        job.linenumitems = int(row.size());
        for (qsizetype i = 0; i < row.size(); ++i) job.itemtext[std::size_t(i)] = row[i];
        parselabels::outputdatatofile(job, parselabels::RowKind::Csv);
        written.append(row);
    }
    fuzzing::check(stream.close().ok(), "the export file is written", path);
    return written;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::startApplication();
    const QDir folder(fuzzing::appFolder());
    fuzzing::writeAppFile(QStringLiteral("input.csv"), fuzzing::bytes(data, size));

    const QList<QStringList> records = readAll(folder.filePath(QStringLiteral("input.csv")), qsizetype(size));
    const QString exportPath = folder.filePath(QStringLiteral("export.csv"));
    const QList<QStringList> written = exported(records, exportPath);
    const QList<QStringList> readBack = readAll(exportPath, QFileInfo(exportPath).size());
    fuzzing::check(readBack == written, "the exported records read back unchanged",
                   shown(written) + QStringLiteral("\n<>\n") + shown(readBack));
    return 0;
}
