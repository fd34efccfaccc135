#pragma once

#include "data/booking/Booking.h"
#include "platform/Result.h"
#include "stock/ScanFile.h"

#include <QString>

// Component lists: a master item and its parts, one complist row a link (ui::dbattachcomponent),
// and the checks of scanned kits against them (ui::ReaderBatch::checkcomponents and
// checkcomponents2).
namespace ambrel::stock {

// Links the part to the master, or removes every link of the pair. A refusal names the input it is
// about: the master (User, the booking page's user box) or the part (Item). A pair of equal IDs is
// refused about nothing, so that the page is still reset.
[[nodiscard]] datastore::CheckOutcome attachComponent(const QString& master, const QString& part, bool unlink);

enum class CheckKind {
    Plain,    // Missing and Extra parts of every kit
    Counted,  // every link needs a scan of its own; each missing part leaves its stock
};

struct CheckReport {
    QString lines;  // the result file's text, every line ended by CR
    bool cancelled = false;
    QStringList failures;  // stock statements that failed; the check went on
};

// The file name of the checks' findings, in the application folder.
inline constexpr const char16_t* kComponentResults = u"importcomponents.txt";

// Checks the kits scanned in the file at `path`. Not found when there is no such file. Writes the
// findings to the result file when there are any (a result file that cannot be written is the
// failure, with what was found in the report's lines).
platform::Result<CheckReport> checkComponents(const QString& path, CheckKind kind, const RunHooks& hooks);

// Whether any item with a reorder level stands at or under it: the level (itemfield15) and the
// units in stock (databaseutils::kItemStock) compared as numbers by the database.
platform::Result<bool> itemsAtReorderLevel();

// The condition that picks those items, as the "Reorder Levels" layout uses it too; both "?" are
// the empty text (not NULL).
QString reorderCondition();

}  // namespace ambrel::stock
