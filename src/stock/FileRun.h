#pragma once

#include "data/Connections.h"
#include "platform/Result.h"

#include <QHash>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

// The run of a count or kit file, kept in the items database (tables stockruns and stockentries)
// for a month: the file as it was run (a digest of what the run does, its name and its bytes), when
// and at which desk the run began, whether it reached its end, and each entry it wrote with its
// place in the file, each entry in its own transaction together with its stock write. Nothing takes
// a run's entries away but the end of its record, a month after it began: not another desk, not a
// start, not a look-up. Running the same file again therefore never writes an entry twice unless
// the operator says so: a run that did not reach its end (its answer lost, the desk killed, a write
// refused, the operator's stop) is taken up, and what it wrote is not written again; a run that
// reached its end is run again only when the caller's decision says Yes. A commit whose answer is
// lost with the connection is looked up by its entry's mark and told truly (datastore::LostWrite).
namespace ambrel::stock {

// What a run does with its file: part of the file's identity, so that a file added and then taken
// away is two files.
enum class FileKind { CountsAdded, CountsTaken, KitCheck };

struct WriteOutcome {
    enum class Result {
        Written,
        Failed,   // nothing of it is written; `failure` says why
        Unknown,  // the answer was lost and the database cannot be reached yet: told in the notes
        Taken,    // another desk's run of the same file wrote it meanwhile: not written again
    };
    Result result = Result::Failed;
    QString failure;
};

class FileRun {
public:
    // The run of the file at `path` (as it is now) for `kind`: the writes kept from earlier runs
    // are looked up first (told in notes()), then the run of the same file kept last decides what
    // this one is. `again` is asked whether a file that reached its end before is run again (no
    // decision: it is not).
    FileRun(const QString& path, FileKind kind, const platform::Decide& again);
    FileRun(const FileRun&) = delete;
    FileRun& operator=(const FileRun&) = delete;

    // False when the file reached its end before and the caller chose not to run it again: this run
    // writes nothing.
    bool writes() const { return writes_; }
    // Whether the entry at `place` (its place in the file: a second line of the same item is an
    // entry of its own) was written before, by the run that this one takes up or by an earlier
    // version's run of the very same file: it is not written again, and that is told.
    bool writtenBefore(const QString& place);

    // The items database, opened again after its connection was lost; nothing when it cannot be
    // opened (openFailure()).
    platform::Database* items();
    const platform::Status& openFailure() const { return db_.status(); }

    // One write: a transaction on items() in which the entry's mark goes first (so that another
    // desk's run of the same file waits for it, and finds it written), then `statements`, then the
    // commit; a failure is rolled back. `what` names it for the operator ("The count of 4 added to
    // S2"), `place` is its place in the file, `id` the item whose row it holds. A write that another
    // desk's lock or a deadlock refused was rolled back whole, and is tried again from its start
    // (datastore::Transactions::retriedWhileLocked).
    WriteOutcome write(const std::function<platform::Status(platform::Database&)>& statements, const QString& what,
                       const QString& place, const QString& id);

    // The end of the run (`stopped`: by the operator): kept as having reached its end when every
    // entry it was to write is known to be written.
    void end(bool stopped);

    // What the run tells besides its failures: writes looked up, what an earlier run wrote, and the
    // writes whose answer is not known.
    const platform::Status& notes() const { return notes_; }

    struct Kept;

private:
    QString fileName() const;
    // What the caller is asked when the file reached its end before.
    QString againQuestion(const Kept& kept) const;
    // The run whose entries this one writes: made at its first write, or the one taken up; the
    // back end's words when it can be neither.
    platform::Status haveRun();
    void takeUp(const Kept& kept);
    // Ends the write begun on items() whose mark (empty: none) and statements came to `ran`.
    WriteOutcome finish(const platform::Status& ran, const QString& what, const QString& id, const QString& mark,
                        bool* lostToAnother);
    // The earlier version's mark of the entry at `place`, where one is there that no run took up yet.
    QString earlierMark(const QString& place) const;

    QString path_;
    FileKind kind_;
    QString digest_;
    bool keeps_ = false;  // the items database keeps runs
    bool writes_ = true;
    databaseutils::OpenDatabase db_;
    // This run's key once it has one (made, or taken up), and its number among the file's runs.
    QString run_;
    int number_ = 1;
    // The places that the run taken up had written, its words, and how many of them came again
    // (with those another desk's run of the same file wrote meanwhile).
    QSet<QString> written_;
    QString takenUp_;
    int writtenBefore_ = 0;
    // Earlier versions' marks (stockmarks) by the part of them that names their entry, those that a
    // run took up already, and how many came again.
    QString earlierIdentity_;
    QHash<QString, QString> earlierMarks_;
    QSet<QString> earlierTaken_;
    int earlierWritten_ = 0;
    // Every entry that this run wrote is known to be written.
    bool whole_ = true;
    platform::Status notes_ = platform::Status::success();
};

}  // namespace ambrel::stock
