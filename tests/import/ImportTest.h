#pragma once

#include "data/BackendTest.h"
#include "import/ColumnMap.h"
#include "import/RecordImport.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <ostream>

namespace ambrel::importstuff {

// A skipped record as a failure shows it.
inline void PrintTo(const SkippedRecord& record, std::ostream* out) {
    *out << "{" << record.record << ", \"" << record.reason.toStdString() << "\", line " << record.line << "}";
}

}  // namespace ambrel::importstuff

namespace ambrel::testing {

// An import test on one real back end with its databases made: runs imports of fixture files and
// reads records back column by column.
class ImportTest : public BackendTest {
protected:
    void SetUp() override;

    static QString fixture(const QString& name);
    // The identity map: row r faces file column r + 1, for `rows` rows.
    static importstuff::ColumnMap identityMap(int rows);
    importstuff::ImportReport import(const importstuff::ImportRequest& request, const importstuff::ColumnMap& map);
    // The non-empty columns of the record with that ID, by column number (the ID left out); an
    // empty map for no record.
    QMap<int, QString> stored(const QString& table, const QString& id);
    QStringList ids(const QString& table);
};

}  // namespace ambrel::testing
