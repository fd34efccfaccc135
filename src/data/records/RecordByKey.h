#pragma once

#include "data/Gateway.h"
#include "data/schema/RecordKinds.h"

#include <QString>
#include <QStringList>
#include <QVariant>

// Selecting records of one kind by a column's value, the record's ID unless another column is
// named. Every lookup by ID goes through here, so that table, key and statement come from the
// record-kind row. The value is bound as the caller gives it and matched by the database's own
// equality; callers that need the program's comparison check the row they get.
namespace ambrel::datastore {

struct KeySelect {
    QStringList columns;  // what to read; every column when empty
    QString match;        // the column to match; the record's key when empty
};

// "select <columns> from <table> where <column> = ?", for a caller that runs it itself (a locking
// read inside a booking's transaction).
[[nodiscard]] QString keyStatement(const RecordKindRow& kind, const KeySelect& select = {});

// The rows whose column holds `value`, on an open database of the kind.
[[nodiscard]] databaseutils::Rows selectByKey(platform::Database& db, const RecordKindRow& kind, const QVariant& value,
                                              const KeySelect& select = {});

// Whether a record with the ID is stored; the back end's words when it refused the query.
[[nodiscard]] platform::Result<bool> recordStored(platform::Database& db, const RecordKindRow& kind,
                                                  const QVariant& id);

}  // namespace ambrel::datastore
