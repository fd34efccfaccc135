// The scan files of the stock counts and the component checks: any bytes give records whose count
// entries name only IDs of the file, the same records as the file with its line end written after
// it, and the file is left as it was; a result line of their fields reads back as the same fields,
// and the scan-line IDs of the batches stay within their line.
#include "FuzzSupport.h"

#include "import/CSVRecordSet.h"
#include "stock/BatchImport.h"
#include "stock/BatchRun.h"
#include "stock/StockCounts.h"

#include <QFile>
#include <QSet>

#include <algorithm>

using namespace ambrel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::startApplication();
    fuzzing::freshState();
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    fuzzing::writeAppFile(QStringLiteral("scans.txt"), bytes);
    const QString path = fuzzing::appFolder() + QStringLiteral("/scans.txt");
    const auto records = stock::readScanFile(path);
    fuzzing::check(records.ok(), "a scan file that is there is read");
    if (!records) return 0;
    QFile left(path);
    fuzzing::check(left.open(QIODevice::ReadOnly) && left.readAll() == bytes, "the scan file is left as it was");

    // Read as the file with a CR written after it unless it ends in two.
    const QByteArray ended = bytes.endsWith("\r\r") ? bytes : bytes + '\r';
    fuzzing::writeAppFile(QStringLiteral("ended.txt"), ended);
    importstuff::CSVRecordSet withEnd(fuzzing::appFolder() + QStringLiteral("/ended.txt"));
    qsizetype n = 0;
    for (; !withEnd.eof(); withEnd.moveNext(), ++n) {
        const bool same =
            n < records->size() && records->at(n).fields == std::max(1, withEnd.fieldCount()) &&
            records->at(n).first == (withEnd.idxField(1) ? withEnd.idxField(1)->stringValue() : QString()) &&
            records->at(n).second == (withEnd.idxField(2) ? withEnd.idxField(2)->stringValue() : QString());
        fuzzing::check(same, "a record is read as with its line end written", QString::number(n));
    }
    fuzzing::check(n == records->size(), "as many records as with its line end written");

    QSet<QString> firsts;
    for (const stock::ScanRecord& record : *records) firsts.insert(record.first);
    const QList<stock::CountEntry> entries = stock::countEntries(*records);
    fuzzing::check(entries.size() <= records->size(), "no more count entries than records");
    for (const stock::CountEntry& entry : entries) {
        fuzzing::check(firsts.contains(entry.id), "a count entry names a record of the file", entry.id);
    }

    // A result line of the first record's fields reads back field for field.
    if (!records->isEmpty()) {
        const QStringList fields{records->first().first, records->first().second, QStringLiteral("Missing")};
        QStringList quoted;
        for (const QString& field : fields) quoted << stock::resultField(field);
        fuzzing::writeAppFile(QStringLiteral("result.txt"), (quoted.join(u',') + u'\r').toUtf8());
        importstuff::CSVRecordSet reader(fuzzing::appFolder() + QStringLiteral("/result.txt"));
        QStringList read;
        for (int i = 1; i <= reader.fieldCount(); ++i) read << reader.idxField(i)->stringValue();
        fuzzing::check(read == fields, "a result line reads back as its fields", fields.join(u'|'));
    }

    for (const QString& line : QString::fromUtf8(bytes).split(u'\r')) {
        fuzzing::check(line.contains(stock::scannedId(line)), "a scanned ID is part of its line", line);
        fuzzing::check(line.contains(stock::importedCode(line)), "an imported code is part of its line", line);
    }
    return 0;
}
