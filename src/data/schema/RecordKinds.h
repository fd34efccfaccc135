#pragma once

#include "core/Datastore.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

// The three kinds of record and everything the record store knows of each, one row per kind: where
// its rows live, which control of the main window shows which column, its picture, its place in the
// module state, its ID parts and the columns that a search looks at.
namespace ambrel::datastore {

// Also the picture kind of the picture store and the query kind of the search query builder.
enum class RecordKind : int { Item = 0, User = 1, Location = 2 };

// One step of filling a record page from a row.
struct FillStep {
    enum class What {
        Cleaned,         // columns first to last, trimmed and cleaned of character 194
        AsStored,        // columns first to last, as they are
        CreatedCaption,  // "Created: " and the creation column's date
        MoveOldNotes,    // an earlier version's notes (column 8) into the notes field (36)
    } what;
    int first = 0;
    int last = 0;
};

// One column that adding or saving a record writes, and where its value comes from.
struct WrittenColumn {
    enum class From {
        Page,          // the column's field as it stands
        Key,           // the ID field as it stands
        NewStatus,     // "NEW"
        ChangedDate,   // the moment's short date
        ChangedTime,   // the moment's short time
        ChangedCount,  // the moment's seconds count
        Created,       // short date, "|", short time
        Units,         // the units field, "1" when empty
        UnitsMarker,   // "M" while the units read as a number above 1; not written otherwise
    } from;
    int column;
};

struct RecordKindRow {
    RecordKind kind;
    QString table;         // the table argument of every record operation, and the table's name
    QString* database;     // the module global that names its database
    QString columnPrefix;  // columns are this prefix and their number
    int page;              // its record page: the main window's TabPanel1 value
    QString fields;        // the control array that shows column N in member N + fieldOffset
    int fieldOffset;
    QList<FillStep> fill;
    int createdColumn;
    int createdCaption;  // member of ScreenText
    PagePicture* picture;
    QString* currentId;
    int* count;           // init::numitems, ...
    int clearCode;        // the code of datastore::clearscreen for its page
    int firstField;       // the field that a new record's page focuses
    QString counterWord;  // "item", "user", "loc"
    QString word;         // the fixed word of its duplicate message
    QString* prefix;      // the parts of its next generated ID
    QString* body;
    QString* suffix;
    QString counterKey;          // the setting that keeps the counter
    QList<WrittenColumn> added;  // what adding writes after the insert of the key, in order
    // What saving writes: of the page's columns only those the operator changed (data/records/RecordWrite.cpp).
    QList<WrittenColumn> saved;
    QList<int> searched;      // the columns a search looks at, in order
    QList<int> listSearched;  // the columns the record list window's search looks at, in order
    // Rows of the log database that belong to a record: table and column, deleted with it on request.
    QList<std::pair<QString, QString>> history;

    // Names of its columns 0 to 36, made once: pages are filled column by column, by name.
    QStringList names;

    QString columnName(int number) const {
        return number >= 0 && number < names.size() ? names.at(number) : columnPrefix + QString::number(number);
    }
    QString key() const { return columnName(0); }
    int field(int number) const { return fieldOffset + number; }
};

// The row of a table argument ("items", "users", "locations", by the program's one text comparison);
// nullptr for any other text.
const RecordKindRow* recordKind(QStringView table);
const RecordKindRow& recordKind(RecordKind kind);

}  // namespace ambrel::datastore
