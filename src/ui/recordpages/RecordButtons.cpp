/*
 * Carries out the record commands of the item, user and location pages. buttonitems and
 * buttonlayers sort the command codes, and the shared helpers step, add and delete for the kind
 * they are given. Those helpers call leaveRecord before anything else that changes data, and a
 * refusal ends the command with the record still on screen. The save commands go straight to
 * updateornot instead.
 */
#include "ui/recordpages/RecordButtons.h"

#include "data/records/RecordStore.h"
#include "desk/Asking.h"
#include "desk/BookingDesk.h"
#include "desk/RecordDesk.h"
#include "navigation/CommandCodes.h"
#include "ui/main/MainRecordScreen.h"
#include "ui/main/MainWindow.h"
#include "ui/recordpages/RecordList.h"
#include "ui/recordpages/SaveOnLeave.h"

#include <tuple>

namespace ambrel::ui::recordpages {

namespace {

// Previous (-1) or next (+1) record of the whole table, from the position of the record shown.
void step(MainWindow& window, RecordKind kind, int by) {
    // Read before leaveRecord, because leaving may add the record and end its state as new.
    const bool adding = recordPageState(window).newrec == 1;
    if (!window.leaveRecord()) return;
    const datastore::RecordKindRow& row = datastore::recordKind(kind);
    // A reference, so the place found for a newly added record is also stored in the window's
    // state. Kinds other than item share currentperson.
    int& position =
        kind == RecordKind::Item ? recordPageState(window).currentitem : recordPageState(window).currentperson;
    // A new record has no place yet until leaving it added it: the steps go on from where the
    // table holds it.
    if (adding) {
        // Found by the id in the kind's first field. A negative answer means the table does not
        // hold the record, and the step is given up.
        const int added = desk::recordposition(kind, controlText(window, row.fields, row.field(0)));
        if (added < 0) return;
        position = added;
    }
    const int target = position + by;
    // Positions count from 0. With 5 records, Next from position 4 gives 5 and nothing happens;
    // Previous from 0 gives -1 and stops as well. There is no wrapping round.
    if (target < 0 || target >= *row.count) return;
    desk::dbgoto(target, row.table, 0);
}

void newRecord(MainWindow& window, RecordKind kind) {
    if (!window.leaveRecord()) return;
    // A new record is started only on its own kind's page. On another page the command just leaves
    // the record and clears the search box.
    if (kindShown(window) == kind) {
        markNew(window, kind);
        desk::addnewrecord();
        // The record store has added the new item at once; it goes to the run's location.
        if (kind == RecordKind::Item && !recordPageState(window).gloc.isEmpty() &&
            recordPageState(window).gloc != u"mode") {
            // dbchangelocation is given no arguments, so the location and the new item's id are
            // put in the userid and itemid controls before the call.
            setControlText(window, u"userid", platform::kNoIndex, recordPageState(window).gloc);
            setControlText(window, u"itemid", platform::kNoIndex, controlText(window, u"Itemfield", 0));
            std::ignore = desk::dbchangelocation();
        }
        window.repaint();
    }
    setControlText(window, u"Search", platform::kNoIndex, QString());
}

void deleteRecord(MainWindow& window, RecordKind kind) {
    // The page is checked after leaving, since the id to delete is read from the fields on screen
    // and must belong to this kind.
    if (!window.leaveRecord() || kindShown(window) != kind) return;
    const QString undo = kind == RecordKind::Location ? QStringLiteral("You cannot undo a deleted location")
                                                      : QStringLiteral("You cannot undo a deleted item");
    if (!desk::yesnobox(QStringLiteral("Are you sure you wish to delete?\r") + undo)) return;
    // Answering no here still deletes the record; it only keeps the linked lists, by passing 0.
    const bool links = desk::yesnobox(QStringLiteral("Delete Linked Items List and Log List As Well?"));
    // Users and locations share the Userfield set: a user's id is in member 0 and a location's in
    // member 75.
    const int idField = kind == RecordKind::Location ? 75 : 0;
    const QString field = kind == RecordKind::Item ? QStringLiteral("Itemfield") : QStringLiteral("Userfield");
    desk::dbdelete(controlText(window, field, idField), datastore::recordKind(kind).table, links ? 1 : 0);
}

}  // namespace

void buttonitems(MainWindow& window, int command) {
    switch (command) {
        case commands::PreviousItem:
        case commands::NextItem:
            step(window, RecordKind::Item, command == commands::NextItem ? 1 : -1);
            break;
        case commands::AddItem:
            newRecord(window, RecordKind::Item);
            break;
        case commands::DeleteItem:
            deleteRecord(window, RecordKind::Item);
            break;
        case commands::SaveItem:
            window.updateornot();
            break;
        case commands::DeleteListed:
            // The record on screen is left first, so that a refusal also stops the deletion of the
            // listed records.
            if (window.leaveRecord()) window.groupdelete();
            break;
        case commands::NextListPage:
        case commands::PreviousListPage:
        case commands::FirstListPage:
            pageRecordList(window, command);
            break;
        case commands::ExportCommaSeparated:
        case commands::ExportTabSeparated:
            exportRecordList(window, command);
            break;
        default:
            break;
    }
}

// Steps exist here for users but not for locations. Both save commands make the same call, which
// is not told the kind.
void buttonlayers(MainWindow& window, int command) {
    switch (command) {
        case commands::PreviousUser:
        case commands::NextUser:
            step(window, RecordKind::User, command == commands::NextUser ? 1 : -1);
            break;
        case commands::AddUser:
            newRecord(window, RecordKind::User);
            break;
        case commands::DeleteUser:
            deleteRecord(window, RecordKind::User);
            break;
        case commands::AddLocation:
            newRecord(window, RecordKind::Location);
            break;
        case commands::DeleteLocation:
            deleteRecord(window, RecordKind::Location);
            break;
        case commands::SaveUser:
        case commands::SaveLocation:
            window.updateornot();
            break;
        default:
            break;
    }
}

}  // namespace ambrel::ui::recordpages
