#pragma once

#include <QFile>
#include <QSet>
#include <QString>
#include <QStringList>

namespace ambrel::stock {

// The lines of a handheld batch that are booked, kept beside the program while the batch runs, so
// that the same batch run again after a failure books only what is left. A batch is known by a
// digest of its lines and options; a batch that ran to its end leaves no journal.
class BatchJournal {
public:
    // Takes up the journal of the same batch, or starts a new one.
    BatchJournal(const QString& kind, const QStringList& lines);
    ~BatchJournal();
    BatchJournal(const BatchJournal&) = delete;
    BatchJournal& operator=(const BatchJournal&) = delete;

    bool done(qsizetype line) const { return done_.contains(line); }
    // Noted at once (written and flushed), right after the line's booking was written.
    void mark(qsizetype line);
    // The batch ran to its end: nothing is left to recognise.
    void finish();

    static QString path();

private:
    QFile file_;
    QSet<qsizetype> done_;
};

}  // namespace ambrel::stock
