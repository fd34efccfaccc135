#include "ui/recordpages/SaveOnLeave.h"

#include "core/EditRight.h"
#include "data/records/RecordStore.h"
#include "desk/RecordDesk.h"
#include "ui/main/MainRecordScreen.h"
#include "ui/main/MainWindow.h"
#include "ui/recordpages/FieldEditing.h"

#include <QScopedValueRollback>

namespace ambrel::ui::recordpages {

namespace {

// The kind of the record whose edits are pending; nothing while none are known.
std::optional<RecordKind>& pendingKind() {
    static std::optional<RecordKind> kind;
    return kind;
}

bool pending(const MainWindow& window) {
    return recordPageState(window).newrec == 1 || recordPageState(window).update == 1;
}

}  // namespace

void markChanged(MainWindow& window, RecordKind kind) {
    recordPageState(window).update = 1;
    pendingKind() = kind;
}

void markNew(MainWindow& window, RecordKind kind) {
    recordPageState(window).newrec = 1;
    pendingKind() = kind;
}

void resetPendingKind() { pendingKind().reset(); }

void updateornot(MainWindow& window) {
    RecordPageState& state = recordPageState(window);
    // A save that changes the page itself (an add refused shows the opening screen) leaves the
    // page under way: it is not saved again from inside.
    if (state.saving) return;
    const QScopedValueRollback inSave(state.saving, true);
    if (!pending(window)) {
        pendingKind().reset();
        return;
    }
    // Flags set by another window (the record picker, the lookup, the camera) belong to the record
    // page shown.
    const std::optional<RecordKind> kind = pendingKind() ? pendingKind() : kindShown(window);
    // In label-editing mode the fields hold captions, not a record; without a known kind, or
    // without the right to change records, there is nothing that may be written.
    if (!kind || labelEditing(window, *kind) || !init::mayEdit()) {
        state.newrec = 0;
        state.update = 0;
        pendingKind().reset();
        return;
    }
    // The field the operator is still in is left by this save.
    capitaliseFieldInUse(window, *kind);
    const QString& table = datastore::recordKind(*kind).table;
    // A write that failed leaves the flags as they are: the page keeps its edits, and its caller
    // stops, so that nothing is written until the operator saves again.
    if (state.newrec == 1) {
        // Added, the page was written as it stands, edits and all: it is saved again only once the
        // operator changes it again, never later from this copy over another desk's edits. Refused
        // (its ID taken or blank, as told), it is no new record any more.
        if (desk::dbaddrecord(table) != desk::PageWrite::Failed) {
            state.newrec = 0;
            state.update = 0;
        }
    } else if (desk::dbupdate(table) == desk::PageWrite::Written) {
        state.update = 0;
    }
    if (!pending(window)) pendingKind().reset();
}

}  // namespace ambrel::ui::recordpages
