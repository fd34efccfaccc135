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

// Adds or saves the record as the flags say. The flags are cleared once the write succeeded, the
// operator chose not to write, or an add was refused (its ID taken or blank); after a failed write
// they stay, so that the edits are not lost, and the caller's leave stops (MainWindow::leaveRecord).
void updateornot(MainWindow& window);

// Forgets the remembered kind (tests, and a fresh window).
void resetPendingKind();

}  // namespace ambrel::ui::recordpages
