#include "import/RecordImport.h"

#include "core/Init.h"
#include "data/Connections.h"
#include "data/records/RecordStore.h"
#include "data/schema/RecordKinds.h"
#include "import/RecordWriter.h"
#include "platform/Dates.h"
#include "platform/Numbers.h"
#include "platform/Text.h"

#include <QFileInfo>
#include <QSet>

#include <variant>

namespace ambrel::importstuff {

namespace {

using datastore::RecordKind;
using datastore::RecordKindRow;

// The item's changed date and time: a change only beside another one.
const QList<int>& kItemStamps() {
    static const QList<int> stamps = {13, 14};
    return stamps;
}

const QString& titleOf(const RecordKindRow& kind) {
    switch (kind.kind) {
        case RecordKind::Item:
            return init::data1title;
        case RecordKind::User:
            return init::data2title;
        case RecordKind::Location:
            break;
    }
    return init::data3title;
}

QString zeroFilled(const QString& id, int width) { return (QString(21, u'0') + id).right(width); }

struct NoId {
    QString reason;
};

// A record of the batch being written, copied out of the reader.
struct PendingRecord {
    qint64 number = 0;  // in the file, from 1
    qint64 line = 0;    // where it begins
    bool tooLong = false;
    int brokenField = 0;  // a quoted field that is not closed properly
    FileRecord record;
};

// Bytes of records that a batch holds before it is written, whatever its count.
constexpr qsizetype kBatchBytes = 16 * 1024 * 1024;
// Records between two progress texts.
constexpr qint64 kRecordsPerProgress = 50;

// One run: the file's records in batches through the record type's writer.
class Run {
public:
    Run(const ImportRequest& request, const ImportHooks& hooks, const RecordKindRow& kind, RecordWriter& writer)
        : request_(request), hooks_(hooks), kind_(kind), writer_(writer) {}

    // The next records of the file, up to a batch; `record` counts them.
    QList<PendingRecord> readBatch(CSVRecordSet& reader, qint64& record) const {
        QList<PendingRecord> batch;
        qsizetype bytes = 0;
        while (!reader.eof() && batch.size() < std::max(1, request_.batchRecords) && bytes < kBatchBytes) {
            PendingRecord pending{.number = ++record,
                                  .line = reader.lineNumber(),
                                  .tooLong = reader.tooLong(),
                                  .brokenField = reader.brokenField(),
                                  .record = FileRecord::current(reader)};
            for (const QByteArray& field : pending.record.fields) bytes += field.size();
            batch.append(std::move(pending));
            reader.moveNext();
        }
        return batch;
    }

    // The records that the batch's IDs name, read at once.
    void prefetch(const QList<PendingRecord>& batch) {
        if (lookingUp() || generating()) return;
        QStringList ids;
        for (const PendingRecord& pending : batch) {
            if (const auto found = fileId(pending.record); std::holds_alternative<QString>(found))
                ids.append(std::get<QString>(found));
        }
        writer_.prefetch(ids);
    }

    // Handles one record of the batch; false when the run is to stop.
    bool handle(const PendingRecord& pending, ImportReport& batch) {
        const qint64 record = pending.number;
        if (pending.tooLong) {
            batch.skip(record, QStringLiteral("longer than %1 bytes").arg(request_.limits.recordBytes), pending.line);
            return true;
        }
        // Its fields cannot be told apart: nothing of it is written.
        if (pending.brokenField > 0) {
            batch.skip(record, brokenQuoteReason(pending.brokenField), pending.line);
            return true;
        }
        const std::variant<QString, NoId> found = generating() ? generatedId() : fileId(pending.record);
        if (const NoId* none = std::get_if<NoId>(&found)) {
            batch.skip(record, none->reason, pending.line);
            return true;
        }
        const QString& id = std::get<QString>(found);
        if (lookingUp()) return lookUp(pending, id, batch);

        const std::optional<StoredRecord> stored = writer_.find(id);
        SetList values;
        switch (kind_.kind) {
            case RecordKind::Item:
                values = itemValues(pending.record, map_,
                                    {.isNew = !stored, .onLoan = loans_.contains(id), .moment = platform::now()});
                break;
            case RecordKind::User:
                values = userValues(pending.record, map_);
                break;
            case RecordKind::Location:
                values = locationValues(pending.record, map_);
                break;
        }
        // A write refused while the database was busy stops the batch: it is not committed.
        return writer_.writeCounted(id, values, stored, kind_.kind == RecordKind::Item ? kItemStamps() : QList<int>(),
                                    record, pending.line, batch) ||
               !writer_.refusedBusy();
    }

    void readMap() {
        if (hooks_.columnMap) map_ = hooks_.columnMap();
        map_.readNumbers();
        if (kind_.kind == RecordKind::Item && !lookingUp()) loans_ = itemsOnLoan();
    }
    bool lookingUp() const { return request_.lookupMode && kind_.kind == RecordKind::Item; }

private:
    // The ID row faces a blank line: every record gets a generated ID.
    bool generating() const {
        const QString cell = map_.sources.value(0);
        return cell.isEmpty() || platform::sameText(cell, u"B");
    }

    // The record's ID from the file column that the ID row names, filled with zeros when asked.
    std::variant<QString, NoId> fileId(const FileRecord& record) const {
        const qint64 column = map_.source(0);
        if (column < 1 || column > record.fieldCount()) {
            return NoId{
                QStringLiteral("no field %1 for the ID (the record has %2)").arg(column).arg(record.fieldCount())};
        }
        const QString id = record.text(int(column));
        // Filling an empty ID with zeros would merge every such record into one.
        if (id.isEmpty()) return NoId{QStringLiteral("empty ID")};
        return request_.idWidth > 0 ? zeroFilled(id, request_.idWidth) : id;
    }

    // A generated ID that no record holds: the import never overwrites a record with the values of
    // another. It is asked on the run's connection, which sees the IDs that this batch wrote.
    std::variant<QString, NoId> generatedId() {
        const platform::Result<std::optional<QString>> free = datastore::freeGeneratedId(writer_.database(), kind_);
        if (!free) return NoId{platform::withCause(QStringLiteral("no free generated ID"), free.reason())};
        if (!*free) return NoId{QStringLiteral("no free generated ID")};
        datastore::serialinc(kind_.counterWord);
        if (free->value().isEmpty()) return NoId{QStringLiteral("empty ID")};
        return **free;
    }

    bool lookUp(const PendingRecord& pending, const QString& id, ImportReport& batch) {
        const bool before = writer_.find(id).has_value();
        if (hooks_.lookup && !hooks_.lookup(id)) {
            batch.stopped =
                SkippedRecord{pending.number, QStringLiteral("the internet lookups were stopped"), pending.line};
            return false;
        }
        if (writer_.find(id)) {
            ++(before ? batch.updated : batch.inserted);
        } else {
            batch.skip(pending.number, QStringLiteral("not found by the internet lookup"), pending.line);
        }
        return true;
    }

    const ImportRequest& request_;
    const ImportHooks& hooks_;
    const RecordKindRow& kind_;
    RecordWriter& writer_;
    ColumnMap map_;
    QSet<QString> loans_;
};

}  // namespace

int idWidthOf(const QString& choice) {
    const QString digits = choice.section(u' ', 1, 1);
    const qint64 width = platform::leadingInteger(digits);
    return platform::startsWithText(choice, u"To ") && width >= 2 && width <= 10 ? int(width) : 0;
}

ImportReport dbimport2(const ImportRequest& request, const ImportHooks& hooks) {
    ImportReport report;
    if (!QFileInfo(request.path).isFile()) {
        report.noFile = true;
        return report;
    }
    const RecordKindRow* kind = datastore::recordKind(request.table);
    if (kind == nullptr) return report;

    ImportStateScope state;
    CSVRecordSet reader(request.path, request.limits);
    qint64 record = 0;
    // Records are counted as the summary counts them: a first line of column names is none.
    if (request.skipFirstLine && !reader.eof()) {
        reader.moveNext();
        report.firstLineSkipped = true;
    }
    databaseutils::OpenDatabase db(*kind->database);
    if (!db) {
        if (!reader.eof()) {
            report.stopped = SkippedRecord{
                record + 1, platform::withCause(QStringLiteral("the database cannot be opened"), db.status().reason())};
        }
        report.duplicates = state.duplicates();
        return report;
    }
    RecordWriter writer(*kind, *db);
    Run run(request, hooks, *kind, writer);
    const auto tellProgress = [&](qint64 handled) {
        if (hooks.progress) {
            hooks.progress(
                QStringLiteral("Importing In Progress...\rNow importing %1 %2").arg(titleOf(*kind)).arg(handled));
        }
    };
    while (!reader.eof()) {
        run.readMap();
        const QList<PendingRecord> pending = run.readBatch(reader, record);
        // Lookups write on connections of their own: the run holds no transaction meanwhile.
        if (!run.lookingUp()) writer.begin();
        run.prefetch(pending);
        ImportReport batch;
        qint64 handled = pending.isEmpty() ? record : pending.first().number - 1;
        bool cancelled = false;
        for (const PendingRecord& one : pending) {
            handled = one.number;
            if (!run.handle(one, batch)) break;
            // The key is read after every record: a cancel keeps what was handled, this record too.
            if (hooks.cancelRequested && hooks.cancelRequested()) {
                cancelled = true;
                break;
            }
            if (handled % kRecordsPerProgress == 0 && one.number != pending.last().number) tellProgress(handled);
        }
        if (const platform::Status committed = writer.commit(); !committed || writer.answerLost()) {
            const qint64 batchStart = pending.isEmpty() ? record : pending.first().number;
            const QString what = QStringLiteral("records %1 to %2").arg(batchStart).arg(handled);
            if (committed) {
                // Written although its answer was lost: counted, and the run stops with its connection.
                report.add(batch);
                report.records = handled;
                *kind->count += int(batch.inserted);
            }
            report.stopped = SkippedRecord{committed ? handled + 1 : batchStart, writer.stoppedText(what, committed)};
            break;
        }
        report.add(batch);
        report.records = handled;
        report.lines = reader.linesRead();
        *kind->count += int(batch.inserted);
        if (batch.stopped) {
            report.stopped = batch.stopped;
            break;
        }
        if (cancelled) {
            report.cancelled = handled < record || !reader.eof();
            break;
        }
        tellProgress(handled);
        if (hooks.pumpEvents) hooks.pumpEvents();
    }
    writer.rollback();
    report.duplicates = state.duplicates();
    return report;
}

}  // namespace ambrel::importstuff
