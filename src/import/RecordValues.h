#pragma once

#include "import/ColumnMap.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringView>

namespace ambrel::importstuff {

class CSVRecordSet;

// One record of a file, copied out of the reader: its fields' bytes.
struct FileRecord {
    QList<QByteArray> fields;

    int fieldCount() const { return int(fields.size()); }
    // Field `column` (from 1) as text; empty outside the record.
    QString text(int column) const;
    // The reader's current record.
    static FileRecord current(const CSVRecordSet& reader);
};

// The columns that one file record sets, by column number, and their values: a column named twice
// keeps its later value.
using SetList = QMap<int, QString>;

// What the item values depend on besides the file.
struct ItemContext {
    bool isNew = true;    // the record is inserted by this import
    bool onLoan = false;  // a current loan holds the item
    QDateTime moment;     // the record's moment: its changed date and time
};

// The item columns of the current record through the map: item fields 1 to 6, category, notes (into
// the notes column 36, the older notes column 8 emptied), status with its changed date and time,
// custom fields, stock, price, cost, location, holder, due-back and booking dates and the booking
// time. A holder makes the status "OUT". The "NEW" that the import makes up where the file gives no status (no status
// column, an empty holder) is for new items only, and no status "NEW" or "IN" reaches an item that
// a current loan holds.
SetList itemValues(const FileRecord& record, const ColumnMap& map, const ItemContext& context);
// The user or location columns of the current record through the map.
SetList userValues(const FileRecord& record, const ColumnMap& map);
SetList locationValues(const FileRecord& record, const ColumnMap& map);

// "John Smith" as "Smith, John", surname particles ("van Veen", "De La Tour") kept with the
// surname; a single word stays as it is.
QString reverseName(const QString& value);
// A seconds count as a short date ("0" as nothing); with a conversion other than "Don't convert
// date format" the day and the month of a date of three "/" parts change places.
QString importedDate(const QString& value, QStringView conversion);

}  // namespace ambrel::importstuff
