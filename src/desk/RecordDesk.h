#pragma once

#include "data/Connections.h"
#include "data/records/RecordStore.h"
#include "data/schema/RecordKinds.h"

#include <QString>
#include <QStringView>

// The record store's operations as the operator meets them at the desk (data/records/RecordStore.h): what
// they tell is shown through the responder, in order, and their questions are asked.
namespace ambrel::desk {

void dbitemgoto(const QString& id, QStringView table, int position);
void dbgoto(int position, QStringView table, int usesearch);
void addnewrecord();
// What became of a write of the record page, once told.
enum class PageWrite {
    Written,  // the row holds the page, or the operator chose not to write
    Refused,  // an add that its ID does not allow (taken, or blank): the opening screen shows
    Failed,   // nothing known to be written: the page keeps its edits
};
PageWrite dbaddrecord(QStringView table);
PageWrite dbupdate(QStringView table);
void dbdelete(const QString& id, QStringView table, int withhistory);
// 0 when the table cannot be counted.
int dbcount(QStringView table);
// Whether the table holds no record now, as its database answers; false when it cannot tell (told),
// so that nothing is made in place of records that may be there.
bool holdsNoRecords(QStringView table);
void dbsearch(QStringView table);
void cloneitemonscreen();
bool recordalreadyexists(QStringView table, const QString& id, datastore::ExistenceCheck mode);
// -1 when the record is not there or its table cannot be read.
int recordposition(datastore::RecordKind kind, const QString& id);

}  // namespace ambrel::desk
