/*
 * Runs the record store's operations and tells the operator their statuses, reducing results to
 * plain values such as a PageWrite, a count or a position. Statuses are told after the store
 * returns; dbupdate also hands it askYesNo, so that questions can be put while the update is still
 * running.
 */
#include "desk/RecordDesk.h"

#include "data/records/RecordPosition.h"
#include "desk/Asking.h"
#include "platform/Responder.h"

namespace ambrel::desk {

namespace {

// What the question carries in `before` is told first, so that the operator has read it when
// answering. Unlike ask(), this does not itself set init::yes.
bool askYesNo(const platform::Question& question) {
    platform::tell(question.before);
    return yesnobox(question.text);
}

// Success is tested first; of the remaining codes only Refused gives PageWrite::Refused, and every
// other one counts as Failed.
PageWrite shownOutcome(const platform::Status& written) {
    platform::tell(written);
    if (written.ok()) return PageWrite::Written;
    return written.code() == platform::Code::Refused ? PageWrite::Refused : PageWrite::Failed;
}

}  // namespace

void dbitemgoto(const QString& id, QStringView table, int position) {
    platform::tell(datastore::dbitemgoto(id, table, position));
}

void dbgoto(int position, QStringView table, int usesearch) {
    platform::tell(datastore::dbgoto(position, table, usesearch));
}

void addnewrecord() { platform::tell(datastore::addnewrecord()); }

PageWrite dbaddrecord(QStringView table) { return shownOutcome(datastore::dbaddrecord(table)); }

PageWrite dbupdate(QStringView table) {
    return shownOutcome(
        datastore::dbupdate(table, {.addNew = askYesNo, .overwrite = askYesNo, .changedElsewhere = askYesNo}));
}

void dbdelete(const QString& id, QStringView table, int withhistory) {
    platform::tell(datastore::dbdelete(id, table, withhistory));
}

// A 0 can mean an empty table or a failed count, so it does not prove that the table is empty;
// holdsNoRecords answers that.
int dbcount(QStringView table) { return told(datastore::dbcount(table), 0); }

bool holdsNoRecords(QStringView table) { return told(datastore::holdsNoRecords(table), false); }

void dbsearch(QStringView table) { platform::tell(datastore::dbsearch(table)); }

void cloneitemonscreen() { platform::tell(datastore::cloneitemonscreen()); }

// The notes are told whether or not the record was found, before the caller acts on the answer.
bool recordalreadyexists(QStringView table, const QString& id, datastore::ExistenceCheck mode) {
    const databaseutils::Presence found = datastore::recordalreadyexists(table, id, mode);
    platform::tell(found.notes);
    return found.exists;
}

int recordposition(datastore::RecordKind kind, const QString& id) {
    return told(datastore::recordposition(kind, id), -1);
}

}  // namespace ambrel::desk
