// The comma-separated file reader: any bytes give the same records as a reference reader of the
// same rules written apart from it (whole input at once, one field at a time), by commas and by
// the other separators that a file is looked at for; a record read again (after movePrevious() or
// moveFirst()) is the same record; a file of another separator is told as its records show it; and
// the records written out by the label engine's CSV export read back as the same values.
#include "FuzzSupport.h"

#include "import/CSVRecordSet.h"
#include "import/SeparatorGuess.h"
#include "labels/ExportRows.h"
#include "labels/PrintJob.h"

#include <QDir>
#include <QFileInfo>
#include <QList>
#include <QStringList>

#include <optional>
#include <tuple>

using namespace ambrel;
using importstuff::CSVRecordSet;

namespace {

// The rules, read straight off the input: a field is quoted when it begins with a double quote
// (a doubled quote inside stands for one), unquoted otherwise (every byte but the separator or a
// line end is its text); a record ends at CR, LF or CR LF; a mark that begins the input is left out;
// the last field of an input without a line end counts only when it holds text, and a record
// without fields is none. A closing quote followed by anything but the separator, a line end or the
// end, or a quote that the input ends inside after two line ends of its own, is broken: the
// record is read again, that field taking the rest of the line its quote opened on, and the next
// record begins after that line's end. Each record keeps the line it begins on.
struct ReferenceRecord {
    QList<QByteArray> fields;
    qint64 line = 0;
    int brokenField = 0;
    bool operator==(const ReferenceRecord&) const = default;
};
using Reference = QList<ReferenceRecord>;

bool lineEnd(char c) { return c == '\r' || c == '\n'; }

// One record from `pos`; the offset of a broken field's quote when one is met (and `raw` is not
// that offset), with the record left unread.
std::optional<qsizetype> referenceRecord(const QByteArray& in, char separator, qsizetype& pos, qsizetype raw,
                                         ReferenceRecord& out) {
    const qsizetype n = in.size();
    while (pos < n) {
        QByteArray text;
        if (in.at(pos) == '"' && pos == raw) {
            out.brokenField = int(out.fields.size()) + 1;
            ++pos;
            while (pos < n && !lineEnd(in.at(pos))) text.append(in.at(pos++));
        } else if (in.at(pos) == '"') {
            const qsizetype quote = pos++;
            int lineEnds = 0;
            bool closed = false;
            while (pos < n) {
                const char c = in.at(pos++);
                if (c != '"') {
                    if (c == '\r' || (c == '\n' && in.at(pos - 2) != '\r')) ++lineEnds;
                    text.append(c);
                } else if (pos < n && in.at(pos) == '"') {
                    text.append('"');
                    ++pos;
                } else if (pos >= n || in.at(pos) == separator || lineEnd(in.at(pos))) {
                    closed = true;
                    break;
                } else {
                    return quote;
                }
            }
            if (!closed && lineEnds > 1) return quote;
        } else {
            while (pos < n && in.at(pos) != separator && !lineEnd(in.at(pos))) text.append(in.at(pos++));
        }
        if (pos >= n) {
            if (!text.isEmpty()) out.fields.append(text);
            break;
        }
        const char end = in.at(pos++);
        out.fields.append(text);
        if (end == separator) continue;
        if (end == '\r' && pos < n && in.at(pos) == '\n') ++pos;
        break;
    }
    return std::nullopt;
}

Reference referenceRecords(const QByteArray& in, char separator) {
    qsizetype pos = in.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    Reference records;
    const auto lineAt = [&in](qsizetype at) {
        qint64 line = 1;
        for (qsizetype i = 0; i < at; ++i) {
            if (in.at(i) == '\r' || (in.at(i) == '\n' && (i == 0 || in.at(i - 1) != '\r'))) ++line;
        }
        return line;
    };
    while (pos < in.size()) {
        const qsizetype start = pos;
        ReferenceRecord record{.line = lineAt(start)};
        if (const std::optional<qsizetype> quote = referenceRecord(in, separator, pos, -1, record)) {
            pos = start;
            record = ReferenceRecord{.line = record.line};
            std::ignore = referenceRecord(in, separator, pos, *quote, record);
        }
        if (record.fields.isEmpty()) break;
        records.append(record);
    }
    return records;
}

QString shownBytes(const Reference& records) {
    QStringList lines;
    for (const ReferenceRecord& record : records) {
        QStringList cells;
        for (const QByteArray& cell : record.fields) cells.append(QString::fromLatin1(cell.toHex()));
        lines.append(QStringLiteral("line %1 broken %2 [").arg(record.line).arg(record.brokenField) +
                     cells.join(QStringLiteral("][")) + u']');
    }
    return lines.join(u'\n');
}

Reference readerRecords(const QString& path, char separator) {
    Reference records;
    for (CSVRecordSet reader(path, {}, {.separator = separator}); !reader.eof(); reader.moveNext()) {
        ReferenceRecord record{.line = reader.lineNumber(), .brokenField = reader.brokenField()};
        for (int i = 1; i <= reader.fieldCount(); ++i) record.fields.append(reader.fieldBytes(i));
        records.append(record);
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
    // The number of fields that each of the first 50 records that are not empty holds, 0 when they
    // differ or there is none.
    const auto sameFields = [](const Reference& records) {
        qsizetype fields = 0;
        for (qsizetype i = 0; i < records.size() && i < 50; ++i) {
            const QList<QByteArray>& record = records.at(i).fields;
            if (record.size() == 1 && record.first().isEmpty()) continue;
            if (fields != 0 && fields != record.size()) return qsizetype(0);
            fields = record.size();
        }
        return fields;
    };
    qsizetype commaFields = 0;
    qsizetype otherFields = 1;
    std::optional<QString> separator;
    for (const auto& [byte, name] : {std::pair{',', u"commas"}, {';', u"semicolons"}, {'\t', u"tabs"}}) {
        const Reference expected = referenceRecords(input, byte);
        const Reference got = readerRecords(folder.filePath(QStringLiteral("input.csv")), byte);
        fuzzing::check(
            got == expected, "the records of the reference reader",
            QStringView(name).toString() + u'\n' + shownBytes(expected) + QStringLiteral("\n<>\n") + shownBytes(got));
        // Another separator is told when it gives every record the same fields, more than one, and
        // commas do not; the one that gives more where both do (semicolons where they tie).
        const qsizetype fields = sameFields(expected);
        if (byte == ',') {
            commaFields = fields;
        } else if (commaFields <= 1 && fields > otherFields) {
            otherFields = fields;
            separator = QStringLiteral("This file seems to separate its fields with %1; the import reads commas.")
                            .arg(QStringView(name));
        }
    }
    const std::optional<QString> told = importstuff::otherSeparator(folder.filePath(QStringLiteral("input.csv")));
    fuzzing::check(told == separator, "another separator told as the records show it",
                   told.value_or(QStringLiteral("nothing")) + QStringLiteral(" <> ") +
                       separator.value_or(QStringLiteral("nothing")));

    const QList<QStringList> records = readAll(folder.filePath(QStringLiteral("input.csv")), qsizetype(size));
    const QString exportPath = folder.filePath(QStringLiteral("export.csv"));
    const QList<QStringList> written = exported(records, exportPath);
    const QList<QStringList> readBack = readAll(exportPath, QFileInfo(exportPath).size());
    fuzzing::check(readBack == written, "the exported records read back unchanged",
                   shown(written) + QStringLiteral("\n<>\n") + shown(readBack));
    return 0;
}
