// The scan files of the stock counts and the component checks: any bytes give records whose count
// entries name only IDs of the file, a result line of their fields reads back as the same fields,
// and the scan-line IDs of the batches stay within their line.
#include "FuzzSupport.h"

#include "import/CSVRecordSet.h"
#include "stock/BatchImport.h"
#include "stock/BatchRun.h"
#include "stock/StockCounts.h"

#include <QSet>

using namespace ambrel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::startApplication();
    fuzzing::freshState();
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    fuzzing::writeAppFile(QStringLiteral("scans.txt"), bytes);
    const QString path = fuzzing::appFolder() + QStringLiteral("/scans.txt");
    stock::endWithCarriageReturn(path);
    const auto records = stock::readScanFile(path);
    fuzzing::check(records.ok(), "a scan file that is there is read");
    if (!records) return 0;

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
