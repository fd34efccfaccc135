/*
 * Makes the databases of one back end, runs an import through a given column map and reads the
 * result straight from the tables, so that a check does not rest on the import's own report. The
 * maps built here feed the import, and tests compare what it stored by column number. A table name
 * must be one that recordKind knows, as its result is dereferenced directly.
 */
#include "ImportTest.h"

#include "core/Init.h"
#include "data/Connections.h"
#include "data/TestDatabases.h"
#include "data/schema/RecordKinds.h"

#include <QDir>

namespace ambrel::testing {

void ImportTest::SetUp() {
    BackendTest::SetUp();
    // A fatal failure in the base SetUp returns from that function alone, so it has to be asked
    // for here.
    if (HasFatalFailure()) return;
    setUpDatabases();
}

QString ImportTest::fixture(const QString& name) { return QDir(QStringLiteral(AMBREL_IMPORT_FIXTURES)).filePath(name); }

importstuff::ColumnMap ImportTest::identityMap(int rows) {
    importstuff::ColumnMap map;
    for (int row = 0; row < rows; ++row) map.sources.append(QString::number(row + 1));
    for (int blank = 0; blank < 40; ++blank) map.sources.append(QStringLiteral("B"));
    // These are the field numbers of the import's item list, not database columns: row 9 has
    // target 9, yet the status is stored in column 7, and row 21 with target 43 fills the holder
    // in column 12.
    map.targets = {
        QStringLiteral("0"),  QStringLiteral("1"),  QStringLiteral("2"),  QStringLiteral("3"),  QStringLiteral("4"),
        QStringLiteral("5"),  QStringLiteral("6"),  QStringLiteral("16"), QStringLiteral("36"), QStringLiteral("9"),
        QStringLiteral("19"), QStringLiteral("20"), QStringLiteral("21"), QStringLiteral("22"), QStringLiteral("23"),
        QStringLiteral("24"), QStringLiteral("25"), QStringLiteral("29"), QStringLiteral("31"), QStringLiteral("32"),
        QStringLiteral("35"), QStringLiteral("43"), QStringLiteral("40"), QStringLiteral("41"), QStringLiteral("42")};
    map.dateConversion = QStringLiteral("Don't convert date format");
    return map;
}

importstuff::ImportReport ImportTest::import(const importstuff::ImportRequest& request,
                                             const importstuff::ColumnMap& map) {
    return importstuff::dbimport2(request, {.columnMap = [map] { return map; }});
}

QMap<int, QString> ImportTest::stored(const QString& table, const QString& id) {
    const datastore::RecordKindRow* kind = datastore::recordKind(table);
    QMap<int, QString> columns;
    databaseutils::OpenDatabase db(*kind->database);
    auto rows = db->select(QStringLiteral("select * from %1 where %2 = ?").arg(kind->table, kind->key()), {id});
    EXPECT_TRUE(rows) << db->errorMessage().toStdString();
    if (rows && !rows->eof()) {
        for (int column = 1; column < kind->names.size(); ++column) {
            const int position = rows->position(kind->names.at(column));
            const QString value = position > 0 ? rows->idxField(position)->stringValue() : QString();
            if (!value.isEmpty()) columns.insert(column, value);
        }
        // The ID goes in as it was asked for, not as it is stored, and it makes the map of a found
        // record non-empty even when its other columns are blank.
        columns.insert(0, id);
    }
    if (rows) rows->close();
    db.close();
    return columns;
}

QStringList ImportTest::ids(const QString& table) {
    const datastore::RecordKindRow* kind = datastore::recordKind(table);
    return columnValues(*kind->database, kind->table, kind->key());
}

}  // namespace ambrel::testing
