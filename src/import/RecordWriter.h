#pragma once

#include "data/schema/RecordKinds.h"
#include "import/ImportReport.h"
#include "import/RecordValues.h"
#include "platform/Database.h"
#include "platform/Result.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace ambrel::importstuff {

// The stored columns of a record, by column number.
struct StoredRecord {
    QStringList columns;
    QString value(int column) const { return columns.value(column); }
};

// How one record was written.
enum class Written { Inserted, Updated, Unchanged, Failed };

// Writes imported records into one record table on a connection: a record that is there is
// updated where its values differ, one that is not is inserted with its values, each in a single
// statement so that no record is ever half written. Records are written in batches, each one
// transaction where the back end has them.
class RecordWriter {
public:
    RecordWriter(const datastore::RecordKindRow& kind, platform::Database& db);
    // A batch still open is rolled back: what was not committed was not written.
    ~RecordWriter() { rollback(); }
    RecordWriter(const RecordWriter&) = delete;
    RecordWriter& operator=(const RecordWriter&) = delete;

    const datastore::RecordKindRow& kind() const { return kind_; }
    platform::Database& database() { return db_; }

    // Reads the records of these IDs at once, for the batch about to be written: find() then
    // answers for them without a query of its own. What is read stays known until the commit.
    void prefetch(const QStringList& ids);
    // The record of that ID, compared by the back end's equality; nothing when there is none (or
    // the query was refused: the insert then says why).
    std::optional<StoredRecord> find(const QString& id);
    // Writes the values. `stamps` are columns that count as a change only beside another one (a
    // changed date and time), so that the same values imported again change nothing.
    Written write(const QString& id, const SetList& values, const std::optional<StoredRecord>& stored,
                  const QList<int>& stamps = {});
    // The back end's words for the last failed write.
    const QString& failure() const { return failure_; }
    // Writes the values and counts the outcome into the report (a failure as record `record`, on
    // line `line`, skipped with the back end's words); false when the record was not written.
    bool writeCounted(const QString& id, const SetList& values, const std::optional<StoredRecord>& stored,
                      const QList<int>& stamps, qint64 record, qint64 line, ImportReport& report);

    void begin();
    // A write of the batch's transaction was refused by another connection's lock that the back
    // end gave up waiting for (an outside client's change of the table, a backup's read lock), or
    // by a deadlock it broke: the batch is not committed, and the run stops before it writes more.
    bool refusedBusy() const { return busy_ && inTransaction_; }
    // The batch's commit. One whose answer was lost with the connection is looked up by the last
    // record the batch changed: success when that record holds what the batch wrote. A batch
    // refused so is rolled back whole instead, and says so.
    [[nodiscard]] platform::Status commit();
    void rollback();
    // The last commit's answer was lost: the connection is gone, and the run stops.
    bool answerLost() const { return answerLost_; }
    // Why the run stopped at the batch of `what` ("records 1 to 100") after its commit came to
    // `committed`: written although the answer was lost, not written, or not known.
    QString stoppedText(const QString& what, const platform::Status& committed) const;

private:
    const datastore::RecordKindRow& kind_;
    platform::Database& db_;
    bool inTransaction_ = false;
    bool busy_ = false;
    bool answerLost_ = false;
    std::optional<bool> lostWritten_;
    // The last record of the batch that was inserted or updated, and what it was given.
    std::optional<std::pair<QString, SetList>> lastWrite_;
    QString failure_;
    QString findStatement_;
    StoredRecord storedOf(const platform::RecordSet& row);
    // After a write: what the record holds now, as far as the batch knows it.
    void remember(const QString& id, const SetList& values, const std::optional<StoredRecord>& stored, Written written);

    // Where each column stands in the rows of the find statement, known from its first answer.
    QList<int> positions_;
    // The records of the batch known without a query: there (their columns) or not there.
    QHash<QString, std::optional<StoredRecord>> known_;
    // The statements made so far, by the columns they write (an insert's first).
    QHash<QList<int>, QString> inserts_;
    QHash<QList<int>, QString> updates_;
};

// The item IDs that current loans hold (the log database's current-loan list); empty when it
// cannot be read.
QSet<QString> itemsOnLoan();

}  // namespace ambrel::importstuff
