#pragma once

#include "ui/recordpages/RecordPageSupport.h"

namespace ambrel::ui {
class MainWindow;
}

// The one write of the record on a record page when the operator leaves it: a new record is added,
// a changed one saved. The flags newrec and update of the window say which; the kind of record
// they belong to is remembered when an edit starts, so that the write reaches the right table
// even when the call comes from another page.
namespace ambrel::ui::recordpages {

// The record of a kind on its page was changed (update), or started as a new record (newrec).
void markChanged(MainWindow& window, RecordKind kind);
void markNew(MainWindow& window, RecordKind kind);

// Adds or saves the record as the flags say. The flags are cleared only once the write succeeded
// (or the operator chose not to write): after a refused or failed write they stay, so the edits are
// not lost and the next leave tries again.
void updateornot(MainWindow& window);

// Runs the window's save on leave; false when its write was refused or failed, so that the caller
// keeps the record and its edits on screen instead of replacing them.
bool leaveRecord(MainWindow& window);

// Forgets the remembered kind (tests, and a fresh window).
void resetPendingKind();

}  // namespace ambrel::ui::recordpages
