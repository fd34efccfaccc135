/*
 * Turns a scan file into records in memory and reads and changes an item's units in stock. Reading
 * a file touches no database, so its caller decides what the records mean before anything is
 * booked. The stock functions begin and commit nothing themselves: they work on the caller's
 * connection, and addUnits builds on the row that heldUnits has locked.
 */
#include "stock/ScanFile.h"

#include "data/Gateway.h"
#include "data/SqlDialect.h"
#include "data/records/RecordByKey.h"
#include "data/schema/ItemColumns.h"
#include "import/CSVRecordSet.h"
#include "platform/Numbers.h"

#include <QFile>
#include <QFileInfo>

#include <cmath>

namespace ambrel::stock {

namespace {

// What the file is read as followed by: a CR, unless it ends in two.
QByteArray lineEndAfter(const QString& path) {
    QFile file(path);
    QByteArray last;
    // A file that cannot be opened or has under two bytes leaves `last` empty, and so gets the CR.
    if (file.open(QIODevice::ReadOnly) && file.size() >= 2 && file.seek(file.size() - 2)) last = file.read(2);
    return last == QByteArrayLiteral("\r\r") ? QByteArray() : QByteArrayLiteral("\r");
}

}  // namespace

platform::Result<QList<ScanRecord>> readScanFile(const QString& path) {
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        return platform::Status::failure(platform::Code::NotFound, QStringLiteral("Update cancelled no file chosen"));
    }
    QList<ScanRecord> records;
    importstuff::CSVRecordSet reader(path, {}, {.followedBy = lineEndAfter(path)});
    for (; !reader.eof(); reader.moveNext()) {
        ScanRecord record{.fields = std::max(1, reader.fieldCount())};
        // A field the line lacks stays an empty string; `fields` tells it from one that is there
        // but empty.
        if (const auto first = reader.idxField(1)) record.first = first->stringValue();
        if (const auto second = reader.idxField(2)) record.second = second->stringValue();
        records.append(std::move(record));
    }
    return records;
}

QString resultField(const QString& value) {
    static const QString special = QStringLiteral(",\"\r\n");
    // A leading U+FEFF (a scan file with two byte-order marks) would be taken for the result file's own.
    bool quoted = value.startsWith(QChar(0xFEFF));
    for (const QChar c : value) quoted = quoted || special.contains(c);
    // For example, a"b becomes "a""b".
    return quoted ? u'"' + QString(value).replace(u'"', QStringLiteral("\"\"")) + u'"' : value;
}

QString unitsText(double units) {
    if (std::floor(units) == units && std::abs(units) < 1e15) return platform::integerText(qint64(units));
    // 2.5 is first 2.500000, then loses its zeros.
    QString text = QString::number(units, 'f', 6);
    while (text.endsWith(u'0')) text.chop(1);
    return text;
}

platform::Result<std::optional<double>> heldUnits(platform::Database& db, const QString& id) {
    const datastore::RecordKindRow& items = datastore::recordKind(datastore::RecordKind::Item);
    const QString statement =
        databaseutils::SqlDialect::of(db.backend(), databaseutils::servertype)
            .lockedSelect(datastore::keyStatement(items, {.columns = {databaseutils::kItemStock.text()}}));
    auto rows = databaseutils::datasqlselect(db, statement, {id});
    if (!rows) return rows.status();
    std::optional<double> units;
    // Without a row `units` stays empty, which callers must tell from a stock of 0.
    if (!rows->eof()) units = platform::leadingNumber(rows->value(1).toString());
    rows->close();
    return units;
}

platform::Status addUnits(platform::Database& db, const QString& id, double delta) {
    const auto current = heldUnits(db, id);
    // A refused read and a missing item both end here, with the read's own status.
    if (!current || !*current) return current.status();
    // The new total is written, not an increment, so it is right only while the lock from
    // heldUnits lasts: 12 held and a delta of -2.5 store 9.5.
    return databaseutils::datasqlexecute(
        db, QStringLiteral("update items set %1 = ? where itemfield0 = ?").arg(databaseutils::kItemStock.name),
        {unitsText(**current + delta), id});
}

}  // namespace ambrel::stock
