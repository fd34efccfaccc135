#include "import/RecordWriter.h"

#include "core/Init.h"
#include "data/Connections.h"
#include "data/SqlDialect.h"
#include "data/records/RecordByKey.h"

#include <QSet>
#include <QStringList>
#include <QVariantList>

namespace ambrel::importstuff {

namespace {

QVariant bound(const QString& text) { return text.isNull() ? QVariant(QStringLiteral("")) : QVariant(text); }

}  // namespace

RecordWriter::RecordWriter(const datastore::RecordKindRow& kind, platform::Database& db)
    : kind_(kind), db_(db), findStatement_(datastore::keyStatement(kind)) {}

StoredRecord RecordWriter::storedOf(const platform::RecordSet& row) {
    if (positions_.isEmpty()) {
        for (const QString& name : kind_.names) positions_.append(row.position(name));
    }
    StoredRecord stored;
    stored.columns.reserve(positions_.size());
    for (const int position : positions_)
        stored.columns.append(position > 0 ? row.value(position).toString() : QString());
    return stored;
}

void RecordWriter::prefetch(const QStringList& ids) {
    known_.clear();
    QStringList wanted = ids;
    wanted.removeDuplicates();
    // In parts, so that no statement has more values than a back end takes.
    constexpr qsizetype kPart = 250;
    for (qsizetype first = 0; first < wanted.size(); first += kPart) {
        const QStringList part = wanted.mid(first, kPart);
        const QSet<QString> asked(part.cbegin(), part.cend());
        QVariantList values;
        for (const QString& id : part) values.append(bound(id));
        std::unique_ptr<platform::RecordSet> rows =
            db_.select(QStringLiteral("select * from %1 where %2 in (%3)")
                           .arg(kind_.table, kind_.key(), QStringList(part.size(), QStringLiteral("?")).join(u", ")),
                       values);
        if (!rows) continue;
        QHash<QString, std::optional<StoredRecord>> found;
        bool exact = true;
        for (; !rows->eof(); rows->moveNext()) {
            StoredRecord stored = storedOf(*rows);
            const QString id = stored.value(0);
            exact = exact && asked.contains(id);
            found.insert(id, std::move(stored));
        }
        rows->close();
        // Where the back end's equality found a record under another spelling (letter case, blanks),
        // the IDs it did not return exactly are asked one by one.
        if (exact) {
            for (const QString& id : part) {
                if (!found.contains(id)) found.insert(id, std::nullopt);
            }
        }
        known_.insert(found);
    }
}

std::optional<StoredRecord> RecordWriter::find(const QString& id) {
    if (const auto known = known_.constFind(id); known != known_.constEnd()) return *known;
    std::unique_ptr<platform::RecordSet> rows = db_.select(findStatement_, {bound(id)});
    if (!rows) return std::nullopt;
    std::optional<StoredRecord> found;
    if (!rows->eof()) found = storedOf(*rows);
    rows->close();
    return found;
}

void RecordWriter::remember(const QString& id, const SetList& values, const std::optional<StoredRecord>& stored,
                            Written written) {
    if (written == Written::Failed || written == Written::Unchanged) {
        if (written == Written::Failed) known_.remove(id);
        return;
    }
    StoredRecord now = stored.value_or(StoredRecord{});
    if (!stored) {
        now.columns = QStringList(kind_.names.size(), QString());
        now.columns[0] = id;
    }
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        if (it.key() >= 0 && it.key() < now.columns.size()) now.columns[it.key()] = it.value();
    }
    known_.insert(id, std::move(now));
}

Written RecordWriter::write(const QString& id, const SetList& values, const std::optional<StoredRecord>& stored,
                            const QList<int>& stamps) {
    failure_.clear();
    QVariantList bind;
    bind.reserve(values.size() + 1);
    const QList<int> written = values.keys();
    if (!stored) {
        QString& statement = inserts_[written];
        if (statement.isEmpty()) {
            QStringList columns{kind_.key()};
            for (const int column : written) columns.append(kind_.columnName(column));
            statement = QStringLiteral("insert into %1 (%2) values (%3)")
                            .arg(kind_.table, columns.join(u", "),
                                 QStringList(columns.size(), QStringLiteral("?")).join(u", "));
        }
        bind.append(bound(id));
        for (auto it = values.cbegin(); it != values.cend(); ++it) bind.append(bound(it.value()));
        if (db_.execute(statement, bind)) {
            lastWrite_ = std::pair(id, values);
            return Written::Inserted;
        }
        failure_ = db_.errorMessage();
        busy_ = busy_ || db_.errorIsBusy();
        return Written::Failed;
    }

    bool changed = false;
    for (auto it = values.cbegin(); it != values.cend() && !changed; ++it) {
        changed = !stamps.contains(it.key()) && stored->value(it.key()) != it.value();
    }
    if (!changed) return Written::Unchanged;
    QString& statement = updates_[written];
    if (statement.isEmpty()) {
        QStringList columns;
        for (const int column : written) columns.append(kind_.columnName(column) + QStringLiteral(" = ?"));
        statement = QStringLiteral("update %1 set %2 where %3 = ?").arg(kind_.table, columns.join(u", "), kind_.key());
    }
    for (auto it = values.cbegin(); it != values.cend(); ++it) bind.append(bound(it.value()));
    bind.append(bound(id));
    if (db_.execute(statement, bind)) {
        lastWrite_ = std::pair(id, values);
        return Written::Updated;
    }
    failure_ = db_.errorMessage();
    busy_ = busy_ || db_.errorIsBusy();
    return Written::Failed;
}

bool RecordWriter::writeCounted(const QString& id, const SetList& values, const std::optional<StoredRecord>& stored,
                                const QList<int>& stamps, qint64 record, qint64 line, ImportReport& report) {
    const Written written = write(id, values, stored, stamps);
    remember(id, values, stored, written);
    switch (written) {
        case Written::Inserted:
            ++report.inserted;
            return true;
        case Written::Updated:
            ++report.updated;
            return true;
        case Written::Unchanged:
            ++report.unchanged;
            return true;
        case Written::Failed:
            break;
    }
    report.skip(record, failure_, line);
    return false;
}

void RecordWriter::begin() {
    lastWrite_.reset();
    busy_ = false;
    inTransaction_ = db_.transaction();
}

platform::Status RecordWriter::commit() {
    known_.clear();
    if (refusedBusy()) {
        // What the server kept of the batch goes with it: a deadlock has rolled it back already,
        // a lock wait only the refused statement.
        rollback();
        return platform::Status::failure(
            platform::withCause(QStringLiteral("the database was busy; nothing of them has been changed"), failure_));
    }
    if (!inTransaction_) return platform::Status::success();
    inTransaction_ = false;
    if (db_.commit()) return platform::Status::success();
    const QString cause = db_.errorMessage();
    answerLost_ = db_.errorIsConnectionLost();
    db_.rollback();
    if (!answerLost_) return platform::Status::failure(cause);
    // A batch is one transaction: its last change tells of all of it. A batch that changed nothing
    // leaves nothing to look for.
    lostWritten_ = true;
    if (lastWrite_) {
        lostWritten_.reset();
        databaseutils::OpenDatabase db(*kind_.database);
        if (db && db->transaction()) {
            const QString locked =
                databaseutils::SqlDialect::of(db->backend(), databaseutils::servertype).lockedSelect(findStatement_);
            if (std::unique_ptr<platform::RecordSet> rows = db->select(locked, {bound(lastWrite_->first)})) {
                bool holds = !rows->eof();
                if (holds) {
                    const StoredRecord now = storedOf(*rows);
                    for (auto it = lastWrite_->second.cbegin(); it != lastWrite_->second.cend() && holds; ++it) {
                        holds = now.value(it.key()) == bound(it.value()).toString();
                    }
                }
                rows->close();
                lostWritten_ = holds;
            }
            std::ignore = db->rollback();
        }
    }
    if (lostWritten_ == true) return platform::Status::success();
    return platform::Status::failure(cause);
}

QString RecordWriter::stoppedText(const QString& what, const platform::Status& committed) const {
    const QString lost = QStringLiteral("the connection to the database was lost before the database answered");
    if (!answerLost_) return what + QStringLiteral(" could not be written: ") + committed.reason();
    if (lostWritten_ == true) {
        return what + QStringLiteral(" were written, although ") + lost + QStringLiteral("; the rest was not read");
    }
    if (lostWritten_ == false) {
        return what + QStringLiteral(" could not be written: ") + lost +
               QStringLiteral("; nothing of them was written");
    }
    return platform::withCause(what + QStringLiteral(" may or may not have been written: ") + lost, committed.reason());
}

void RecordWriter::rollback() {
    known_.clear();
    if (inTransaction_) db_.rollback();
    inTransaction_ = false;
}

QSet<QString> itemsOnLoan() {
    QSet<QString> held;
    databaseutils::OpenDatabase db(init::logbase);
    if (!db) return held;
    if (std::unique_ptr<platform::RecordSet> rows = db->select(QStringLiteral("select itemid from curlist"))) {
        for (; !rows->eof(); rows->moveNext()) held.insert(rows->idxField(1)->stringValue());
        rows->close();
    }
    return held;
}

}  // namespace ambrel::importstuff
