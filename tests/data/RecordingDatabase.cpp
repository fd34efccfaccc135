#include "data/RecordingDatabase.h"

#include "platform/MemoryRecordSet.h"

namespace ambrel::testing {

RecordingDatabase::RecordingDatabase(QMap<QString, int> tables, platform::DatabaseBackend backend)
    : platform::Database(backend), tables_(std::move(tables)) {}

std::unique_ptr<platform::RecordSet> RecordingDatabase::select(const QString& statement, const QVariantList&) {
    statements.append(statement);
    const QString table = statement.section(u' ', 3, 3);
    if (!statement.startsWith(u"select * from ") || !tables_.contains(table)) {
        setError(QStringLiteral("Invalid object name '%1'.").arg(table), 208);
        return nullptr;
    }
    clearError();
    QStringList columns;
    for (int i = 1; i <= tables_.value(table); ++i) columns.append(QStringLiteral("c%1").arg(i));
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
        if (!statement.startsWith(u"select ")) result.append(statement);
    }
    return result;
}

}  // namespace ambrel::testing
