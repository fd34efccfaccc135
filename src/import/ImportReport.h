#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace ambrel::importstuff {

// A file record that was not imported, and why.
struct SkippedRecord {
    qint64 record = 0;  // its number in the file, from 1
    QString reason;
    qint64 line = 0;  // the line it begins on, from 1; 0 when not known
    bool operator==(const SkippedRecord&) const = default;
};

// Why a record with a broken quoted field (CSVRecordSet::broken()) is not imported.
QString brokenQuoteReason(int field);

// What an import or a synchronisation did.
struct ImportReport {
    // The file was not there (or was not a file): nothing was read.
    bool noFile = false;
    // File records handled, a skipped first line not included.
    qint64 records = 0;
    // Lines of the file read (a record may take several), the skipped first line included.
    qint64 lines = 0;
    bool firstLineSkipped = false;
    qint64 inserted = 0;   // new records
    qint64 updated = 0;    // records that were there and changed
    qint64 unchanged = 0;  // records that were there and held the same values already
    qint64 skippedCount = 0;
    // The first of them (a file of skipped records need not fill the memory).
    QList<SkippedRecord> skipped;
    // The operator stopped the run.
    bool cancelled = false;
    // The run ended before the end of the file: at which record and why.
    std::optional<SkippedRecord> stopped;
    // Another operation met a duplicated ID while the run let events through.
    bool duplicates = false;

    static constexpr qsizetype kSkippedKept = 1000;

    // Records that went into the database; those that held the file's values already are apart.
    qint64 written() const { return inserted + updated; }
    // Records that reached the database, written or found as the file has them.
    qint64 handled() const { return inserted + updated + unchanged; }
    void skip(qint64 record, const QString& reason, qint64 line = 0);
    // Adds the counts and skipped records of a part of the run (a batch that was committed).
    void add(const ImportReport& part);
    // What the operator is to read: how many records the file's lines held, how many were written
    // (new and changed) and how many were already as the file has them, where the run stopped, and
    // which records it skipped and why (by number and line). After a cancel the count is the
    // cancel's to tell (cancelNote()).
    QString summary(const QString& what) const;
    // How much a cancelled run wrote before the cancel; those records stay written.
    QString cancelNote() const;
};

// The shared import state is "running" for the life of this object, and "none" again afterwards
// on every way out; duplicates() tells whether a duplicated ID was met meanwhile.
class ImportStateScope {
public:
    ImportStateScope();
    ~ImportStateScope();
    ImportStateScope(const ImportStateScope&) = delete;
    ImportStateScope& operator=(const ImportStateScope&) = delete;
    bool duplicates() const;
};

}  // namespace ambrel::importstuff
