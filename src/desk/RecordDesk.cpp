#include "desk/RecordDesk.h"

#include "data/RecordPosition.h"
#include "desk/Asking.h"
#include "platform/Responder.h"

namespace ambrel::desk {

namespace {

bool askYesNo(const platform::Question& question) {
    platform::tell(question.before);
    return yesnobox(question.text);
}

}  // namespace

void dbitemgoto(const QString& id, QStringView table, int position) {
    platform::tell(datastore::dbitemgoto(id, table, position));
}

void dbgoto(int position, QStringView table, int usesearch) {
    platform::tell(datastore::dbgoto(position, table, usesearch));
}

void addnewrecord() { platform::tell(datastore::addnewrecord()); }

bool dbaddrecord(QStringView table) {
    const platform::Status added = datastore::dbaddrecord(table);
    platform::tell(added);
    return added.ok();
}

bool dbupdate(QStringView table) {
    const platform::Status saved =
        datastore::dbupdate(table, {.addNew = askYesNo, .overwrite = askYesNo, .changedElsewhere = askYesNo});
    platform::tell(saved);
    return saved.ok();
}

void dbdelete(const QString& id, QStringView table, int withhistory) {
    platform::tell(datastore::dbdelete(id, table, withhistory));
}

int dbcount(QStringView table) { return told(datastore::dbcount(table), 0); }

bool holdsNoRecords(QStringView table) { return told(datastore::holdsNoRecords(table), false); }

void dbsearch(QStringView table) { platform::tell(datastore::dbsearch(table)); }

void cloneitemonscreen() { platform::tell(datastore::cloneitemonscreen()); }

bool recordalreadyexists(QStringView table, const QString& id, datastore::ExistenceCheck mode) {
    const databaseutils::Presence found = datastore::recordalreadyexists(table, id, mode);
    platform::tell(found.notes);
    return found.exists;
}

int recordposition(datastore::RecordKind kind, const QString& id) {
    return told(datastore::recordposition(kind, id), -1);
}

}  // namespace ambrel::desk
