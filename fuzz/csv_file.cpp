// The comma-separated file reader: any bytes give the same records as a reference reader of the
// same rules written apart from it (whole input at once, one field at a time); a record read
// again (after movePrevious() or moveFirst()) is the same record; and the records written out by
// the label engine's CSV export read back as the same values.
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

using Records = QList<QList<QByteArray>>;

// The rules, read straight off the input: a field is quoted when it begins with a double quote
// (a doubled quote inside stands for one, other text after a closing quote joins it), unquoted
// otherwise (every byte but a comma or a line end is its text); a record ends at CR, LF or CR LF;
// a mark that begins the input is left out; the last field of an input without a line end counts
// only when it holds text, and a record without fields is none.
Records referenceRecords(const QByteArray& in) {
    const qsizetype n = in.size();
    qsizetype pos = in.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    Records records;
    QList<QByteArray> fields;
    while (pos < n) {
        QByteArray text;
        if (in.at(pos) == '"') {
            ++pos;
            while (pos < n) {
                const char c = in.at(pos++);
                if (c != '"') {
                    text.append(c);
                } else if (pos < n && in.at(pos) == '"') {
                    text.append('"');
                    ++pos;
                } else if (pos < n && in.at(pos) != ',' && in.at(pos) != '\r' && in.at(pos) != '\n') {
                    text.append(in.at(pos++));
                } else {
                    break;
                }
            }
        } else {
            while (pos < n && in.at(pos) != ',' && in.at(pos) != '\r' && in.at(pos) != '\n') text.append(in.at(pos++));
        }
        if (pos >= n) {
            if (!text.isEmpty()) fields.append(text);
            break;
        }
        const char end = in.at(pos++);
        fields.append(text);
        if (end == ',') continue;
        if (end == '\r' && pos < n && in.at(pos) == '\n') ++pos;
        records.append(fields);
        fields.clear();
    }
    if (!fields.isEmpty()) records.append(fields);
    return records;
}

QString shownBytes(const Records& records) {
    QStringList lines;
    for (const QList<QByteArray>& record : records) {
        QStringList cells;
        for (const QByteArray& cell : record) cells.append(QString::fromLatin1(cell.toHex()));
        lines.append(u'[' + cells.join(QStringLiteral("][")) + u']');
    }
    return lines.join(u'\n');
}

Records readerRecords(const QString& path) {
    Records records;
    for (CSVRecordSet reader(path); !reader.eof(); reader.moveNext()) {
        QList<QByteArray> fields;
        for (int i = 1; i <= reader.fieldCount(); ++i) fields.append(reader.fieldBytes(i));
        records.append(fields);
    }
    return records;
}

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

    const QByteArray input = fuzzing::bytes(data, size);
    const Records expected = referenceRecords(input);
    const Records got = readerRecords(folder.filePath(QStringLiteral("input.csv")));
    fuzzing::check(got == expected, "the records of the reference reader",
                   shownBytes(expected) + QStringLiteral("\n<>\n") + shownBytes(got));

    const QList<QStringList> records = readAll(folder.filePath(QStringLiteral("input.csv")), qsizetype(size));
    const QString exportPath = folder.filePath(QStringLiteral("export.csv"));
    const QList<QStringList> written = exported(records, exportPath);
    const QList<QStringList> readBack = readAll(exportPath, QFileInfo(exportPath).size());
    fuzzing::check(readBack == written, "the exported records read back unchanged",
                   shown(written) + QStringLiteral("\n<>\n") + shown(readBack));
    return 0;
}
