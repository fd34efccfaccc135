#pragma once

#include <QStringList>
#include <Qt>

#include <functional>

#include <optional>

namespace ambrel::desk {
class HandheldBatch;
}

namespace ambrel::ui {

class ReaderBatch;

// The stock counts, the component links and checks, the reorder check and the handheld batches at
// the window edge, which the composition root installs: the reader window's commands (also behind
// the navigation menu's HandheldCommands), the reader window's stamps for bookings that the desk
// makes, the booking page's component link and the start-up's reorder warning.
ReaderBatch& stockRoutines();
desk::HandheldBatch& readerWindowStamps();

// The part in the item box linked to (1: unlinked from) the master in the user box.
void dbattachcomponent(int unlink);

// The "Reorder Levels" list on the record-list page when an item stands at
// or under its reorder level; false, with nothing changed, otherwise.
bool checkreorders();

// The point of sale's side of the reader window's "Book In/Out Items": the scans into its sale.
// Until it is installed the command says that it is not there.
void setBatchSales(std::function<void(const QStringList& lines)> sales);

// The keys held while a run reads them (Control stops a long run; Alt, the Option key, takes a
// batch's first user from its first line). nullopt reads the keyboard.
void setModifiersForTests(std::optional<Qt::KeyboardModifiers> modifiers);

}  // namespace ambrel::ui
