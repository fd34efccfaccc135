#pragma once

#include "data/Connections.h"
#include "platform/Result.h"

#include <QMultiHash>
#include <QString>
#include <QStringList>

#include <functional>

// The stock writes of one run (a count file, a kit check), each in a transaction of its own on the
// items database. On a database server reached over the network each write also leaves a mark in
// its transaction (table stockmarks, under this desk's prefix), removed by the next write once it
// is known to be written: a commit whose answer is lost with the connection is looked up by it and
// told truly, and is kept in the application folder until it is (datastore::LostWrite). Each write
// is known by the file it comes from and its place there, and its mark carries them, so that the
// very same file run again does not apply a write twice that was written although its answer was
// lost (found by the promise kept, or by its mark alone where none could be kept), while a second
// line of the same item, or another file of the same name, is written as asked.
namespace ambrel::stock {

struct WriteOutcome {
    enum class Result {
        Written,
        Failed,   // nothing of it is written; `failure` says why
        Unknown,  // the answer was lost and the database cannot be reached yet: told in the notes
    };
    Result result = Result::Failed;
    QString failure;
};

class MarkedWrites {
public:
    // For the run of the file at `path`, as it is now; the writes kept from earlier runs are looked
    // up first (told in notes()), and the marks of this desk that nothing waits for go.
    explicit MarkedWrites(const QString& path);
    // The last mark goes.
    ~MarkedWrites();
    MarkedWrites(const MarkedWrites&) = delete;
    MarkedWrites& operator=(const MarkedWrites&) = delete;

    // Whether an earlier run of the same file wrote this write (its place in the file, `key`)
    // although its answer was lost: it is then not applied again, and that is told. Once per write
    // found so: its mark goes, and a third run writes it as asked.
    bool writtenBefore(const QString& key, const QString& what);

    // The items database, opened again after its connection was lost; nothing when it cannot be
    // opened (openFailure()).
    platform::Database* items();
    const platform::Status& openFailure() const { return db_.status(); }

    // One write: `statements` begin a transaction on items() and run its statements; a failure is
    // rolled back, else its mark is written and it is committed. `what` names it for the operator
    // ("The count of 4 added to S2"), `key` its place in the file, `id` is the item whose row it
    // holds. A write that another desk's lock or a deadlock refused was rolled back whole, and is
    // tried again from its start (datastore::Transactions::retriedWhileLocked).
    WriteOutcome write(const std::function<platform::Status(platform::Database&)>& statements, const QString& what,
                       const QString& key, const QString& id);

    // What the run tells besides its failures: writes looked up, and those whose answer is not known.
    const platform::Status& notes() const { return notes_; }

private:
    // Ends the write begun on items() whose statements came to `ran`.
    WriteOutcome finish(const platform::Status& ran, const QString& what, const QString& key, const QString& id,
                        bool* lostToAnother);

    QString file_;  // the file as it is now: its path, its time and its bytes
    bool marking_ = false;
    databaseutils::OpenDatabase db_;
    QString lastMark_;  // written and not yet removed
    // The marks there were when the run began, by the part that names their write's retry.
    QMultiHash<QString, QString> earlierMarks_;
    platform::Status notes_ = platform::Status::success();
};

// Removes the marks of this desk that no write kept for a look-up waits for (a run that was killed
// leaves its last one; a write looked up leaves its own).
void removeSettledMarks();

}  // namespace ambrel::stock
