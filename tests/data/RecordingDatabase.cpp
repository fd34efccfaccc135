/*
 * Answers the schema code's probes from a map of table names to column counts and logs each
 * statement before deciding its answer. The column names come from the program's own schema, cut
 * off at the given count, so a caller that looks for missing columns by name sees a table left at
 * an earlier stage. The log can then be read whole, or without its probes.
 */
#include "data/RecordingDatabase.h"

#include "data/schema/Schema.h"
#include "platform/MemoryRecordSet.h"
#include "platform/Text.h"

namespace ambrel::testing {

namespace {

// The columns of a table of the schema in the order a table of this version holds them.
QStringList schemaOrder(const QString& table) {
    // Picturesu and Picturesl match here too, so the schema is not searched for them.
    if (table.startsWith(u"Pictures")) return {QStringLiteral("ID"), QStringLiteral("Picture")};
    QStringList names;
    for (const databaseutils::SchemaTable& shape : databaseutils::schemaTables()) {
        if (!platform::sameText(shape.name, table)) continue;
        for (const databaseutils::SchemaColumn& column : shape.created) names.append(column.name);
        for (const databaseutils::SchemaUpgrade& upgrade : shape.upgrades) {
            for (const databaseutils::SchemaColumn& column : upgrade.columns) names.append(column.name);
        }
    }
    return names;
}

}  // namespace

RecordingDatabase::RecordingDatabase(QMap<QString, int> tables, platform::DatabaseBackend backend)
    : platform::Database(backend), tables_(std::move(tables)) {}

std::unique_ptr<platform::RecordSet> RecordingDatabase::select(const QString& statement, const QVariantList&) {
    statements.append(statement);
    // Split at single spaces, "select * from items where 1 = 0" has the table name as part 3,
    // counted from 0.
    const QString table = statement.section(u' ', 3, 3);
    if (!statement.startsWith(u"select * from ") || !tables_.contains(table)) {
        setError(QStringLiteral("Invalid object name '%1'.").arg(table), 208);
        return nullptr;
    }
    clearError();
    // An earlier version's table holds the first columns of this version's.
    QStringList columns = schemaOrder(table).mid(0, tables_.value(table));
    // A count beyond the schema's columns is filled up with made-up names: a table the schema does
    // not know, given 2, gets c1 and c2.
    for (int i = columns.size() + 1; i <= tables_.value(table); ++i) columns.append(QStringLiteral("c%1").arg(i));
    return std::make_unique<platform::MemoryRecordSet>(columns, QList<QVariantList>{});
}

bool RecordingDatabase::execute(const QString& statement, const QVariantList&) {
    statements.append(statement);
    clearError();
    return true;
}

QStringList RecordingDatabase::changes() const {
    QStringList result;
    for (const QString& statement : statements) {
        // The match is exact, so a select in capitals would count as a change.
        if (!statement.startsWith(u"select ")) result.append(statement);
    }
    return result;
}

}  // namespace ambrel::testing
