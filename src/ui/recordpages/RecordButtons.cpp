#include "ui/recordpages/RecordButtons.h"

#include "data/RecordStore.h"
#include "desk/Asking.h"
#include "desk/BookingDesk.h"
#include "desk/RecordDesk.h"
#include "ui/main/main.h"
#include "ui/recordpages/RecordList.h"
#include "ui/recordpages/SaveOnLeave.h"

#include <tuple>

namespace ambrel::ui::recordpages {

namespace {

// Previous (-1) or next (+1) record of the whole table, from the position of the record shown.
void step(main& window, RecordKind kind, int by) {
    const bool adding = window.newrec == 1;
    if (!leaveRecord(window)) return;
    const datastore::RecordKindRow& row = datastore::recordKind(kind);
    int& position = kind == RecordKind::Item ? window.currentitem : window.currentperson;
    // A new record has no place yet until leaving it added it: the steps go on from where the
    // table holds it.
    if (adding) {
        const int added = desk::recordposition(kind, controlText(window, row.fields, row.field(0)));
        if (added < 0) return;
        position = added;
    }
    const int target = position + by;
    if (target < 0 || target >= *row.count) return;
    desk::dbgoto(target, row.table, 0);
}

void newRecord(main& window, RecordKind kind) {
    if (!leaveRecord(window)) return;
    if (kindShown(window) == kind) {
        markNew(window, kind);
        desk::addnewrecord();
        // The record store has added the new item at once; it goes to the run's location.
        if (kind == RecordKind::Item && !window.gloc.isEmpty() && window.gloc != u"mode") {
            setControlText(window, u"userid", platform::kNoIndex, window.gloc);
            setControlText(window, u"itemid", platform::kNoIndex, controlText(window, u"Itemfield", 0));
            std::ignore = desk::dbchangelocation();
        }
        window.repaint();
    }
    setControlText(window, u"Search", platform::kNoIndex, QString());
}

void deleteRecord(main& window, RecordKind kind) {
    if (!leaveRecord(window) || kindShown(window) != kind) return;
    const QString undo = kind == RecordKind::Location ? QStringLiteral("You cannot undo a deleted location")
                                                      : QStringLiteral("You cannot undo a deleted item");
    if (!desk::yesnobox(QStringLiteral("Are you sure you wish to delete?\r") + undo)) return;
    const bool links = desk::yesnobox(QStringLiteral("Delete Linked Items List and Log List As Well?"));
    const int idField = kind == RecordKind::Location ? 75 : 0;
    const QString field = kind == RecordKind::Item ? QStringLiteral("Itemfield") : QStringLiteral("Userfield");
    desk::dbdelete(controlText(window, field, idField), datastore::recordKind(kind).table, links ? 1 : 0);
}

}  // namespace

void buttonitems(main& window, int command) {
    switch (command) {
        case 0:
        case 1:
            step(window, RecordKind::Item, command == 1 ? 1 : -1);
            break;
        case 4:
            newRecord(window, RecordKind::Item);
            break;
        case 5:
            deleteRecord(window, RecordKind::Item);
            break;
        case 12:
            window.updateornot();
            break;
        case 6:
            if (leaveRecord(window)) window.groupdelete();
            break;
        case 8:
        case 9:
        case 10:
            pageRecordList(window, command);
            break;
        case 11:
        case 13:
            exportRecordList(window, command);
            break;
        default:
            break;
    }
}

void buttonlayers(main& window, int command) {
    switch (command) {
        case 0:
        case 1:
            step(window, RecordKind::User, command == 1 ? 1 : -1);
            break;
        case 4:
            newRecord(window, RecordKind::User);
            break;
        case 5:
            deleteRecord(window, RecordKind::User);
            break;
        case 24:
            newRecord(window, RecordKind::Location);
            break;
        case 25:
            deleteRecord(window, RecordKind::Location);
            break;
        case 6:
        case 26:
            window.updateornot();
            break;
        default:
            break;
    }
}

}  // namespace ambrel::ui::recordpages
