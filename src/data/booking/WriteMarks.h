#pragma once

#include "data/Transactions.h"

#include <QString>
#include <QStringList>

// The mark that a write of the log database (a booking, a reservation or its cancelling, a move, a
// change of a balance, a link of a part or its removal, a sale's transaction record) leaves in its
// own transaction, where the back end can leave a commit unanswered (MariaDB, ODBC): a row of
// logmarks keyed by the mark, this desk's prefix and 31 hexadecimal digits. A write whose answer was
// lost is found by its mark alone, never by rows of equal values: a locked read of the mark waits
// for the transaction that wrote it, so once it returns, the mark there is a write committed and no
// mark is a write rolled back (LostAnswers.h). A desk removes only its own marks: the mark of a
// write answered, or looked up and told, goes in the next marked write's transaction, and a start
// removes those of its marks that no kept write waits for.
namespace ambrel::datastore {

class WriteMark {
public:
    // Within `work`, which holds the log database, before its commit: the mark written, and the
    // marks of this desk's writes answered before removed.
    explicit WriteMark(Transactions& work);
    WriteMark(const WriteMark&) = delete;
    WriteMark& operator=(const WriteMark&) = delete;

    // Empty where none was written: the embedded files and the database server never leave a
    // commit unanswered, and a log database without the table cannot keep one (a lost answer is
    // then told as not known, and not kept).
    const QString& token() const { return token_; }
    // What the commit of `work` came to: a write answered leaves its mark for the next one to
    // remove; a write whose answer was lost keeps it for its look-up.
    void committed(Transactions::Committed committed);

private:
    QString token_;
    QStringList removed_;
};

// The table of the log's marks and its column, as the look-ups read it.
const QString& logMarksTable();
// The mark of a write that was looked up and found written: nothing waits for it any more.
void markSettled(const QString& mark);
// At a start, after the kept writes were looked up: this desk's marks that no kept write waits for.
void removeSettledWriteMarks();
// This desk's marks in a table of marks (its column "mark") but those in `waiting`; a mark left
// behind, where a statement fails, does no harm: the next removal takes it.
void removeDeskMarks(const QString& database, const QString& table, const QStringList& waiting);

}  // namespace ambrel::datastore
