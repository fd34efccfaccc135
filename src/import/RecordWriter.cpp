#include "import/RecordWriter.h"

#include "core/Init.h"
#include "data/Connections.h"

#include <QStringList>
#include <QVariantList>

namespace ambrel::importstuff {

namespace {

QVariant bound(const QString& text) { return text.isNull() ? QVariant(QStringLiteral("")) : QVariant(text); }

}  // namespace

RecordWriter::RecordWriter(const datastore::RecordKindRow& kind, platform::Database& db)
    : kind_(kind),
      db_(db),
      findStatement_(QStringLiteral("select * from %1 where %2 = ?").arg(kind.table, kind.key())) {}

std::optional<StoredRecord> RecordWriter::find(const QString& id) {
    std::unique_ptr<platform::RecordSet> rows = db_.select(findStatement_, {bound(id)});
    if (!rows) return std::nullopt;
    std::optional<StoredRecord> found;
    if (!rows->eof()) {
        StoredRecord stored;
        for (int column = 0; column < kind_.names.size(); ++column) {
            const int position = rows->position(kind_.names.at(column));
            stored.columns.append(position > 0 ? rows->idxField(position)->stringValue() : QString());
        }
        found = std::move(stored);
    }
    rows->close();
    return found;
}

Written RecordWriter::write(const QString& id, const SetList& values, const std::optional<StoredRecord>& stored,
                            const QList<int>& stamps) {
    failure_.clear();
    QStringList columns;
    QVariantList bind;
    if (!stored) {
        columns.append(kind_.key());
        bind.append(bound(id));
        for (auto it = values.cbegin(); it != values.cend(); ++it) {
            columns.append(kind_.columnName(it.key()));
            bind.append(bound(it.value()));
        }
        const QString statement = QStringLiteral("insert into %1 (%2) values (%3)")
                                      .arg(kind_.table, columns.join(u", "),
                                           QStringList(columns.size(), QStringLiteral("?")).join(u", "));
        if (db_.execute(statement, bind)) return Written::Inserted;
        failure_ = db_.errorMessage();
        return Written::Failed;
    }

    bool changed = false;
    for (auto it = values.cbegin(); it != values.cend() && !changed; ++it) {
        changed = !stamps.contains(it.key()) && stored->value(it.key()) != it.value();
    }
    if (!changed) return Written::Unchanged;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        columns.append(kind_.columnName(it.key()) + QStringLiteral(" = ?"));
        bind.append(bound(it.value()));
    }
    bind.append(bound(id));
    const QString statement =
        QStringLiteral("update %1 set %2 where %3 = ?").arg(kind_.table, columns.join(u", "), kind_.key());
    if (db_.execute(statement, bind)) return Written::Updated;
    failure_ = db_.errorMessage();
    return Written::Failed;
}

void RecordWriter::begin() { inTransaction_ = db_.transaction(); }

platform::Status RecordWriter::commit() {
    if (!inTransaction_) return platform::Status::success();
    inTransaction_ = false;
    if (db_.commit()) return platform::Status::success();
    const QString cause = db_.errorMessage();
    db_.rollback();
    return platform::Status::failure(cause);
}

void RecordWriter::rollback() {
    if (inTransaction_) db_.rollback();
    inTransaction_ = false;
}

QSet<QString> itemsOnLoan() {
    QSet<QString> held;
    const databaseutils::Connection db = databaseutils::dbopen(init::logbase);
    if (!db) return held;
    if (std::unique_ptr<platform::RecordSet> rows = db->select(QStringLiteral("select itemid from curlist"))) {
        for (; !rows->eof(); rows->moveNext()) held.insert(rows->idxField(1)->stringValue());
        rows->close();
    }
    databaseutils::dbclose(db);
    return held;
}

}  // namespace ambrel::importstuff
