/*
 * Turns the state of the booking page into the next step without touching a field or the engine.
 * bookingDecision answers for the item entry; where it names the quantity or due-back entry,
 * quantityDecision or dueBackDecision settles the direction later. No state is kept between calls,
 * and the first test that matches wins, so the order of the tests is itself the rule.
 */
#include "mainmod/BookingDecision.h"

#include "platform/Numbers.h"
#include "platform/Text.h"

namespace ambrel::mainmod {

namespace {

bool blank(QStringView text) { return text.trimmed().isEmpty(); }

EntryAction direction(bool out) { return out ? EntryAction::BookOut : EntryAction::BookIn; }

}  // namespace

EntryKey entryKey(QStringView key) {
    if (key == u"=") return EntryKey::Equals;
    // An empty key has to leave here, because at(0) below needs a character.
    if (key.size() != 1) return EntryKey::Other;
    switch (key.at(0).unicode()) {
        case 13:
            return EntryKey::Return;
        case 3:
            return EntryKey::Enter;
        case 9:
            return EntryKey::Tab;
        default:
            return EntryKey::Other;
    }
}

bool looksItemUp(QStringView typedItem, PageTitle title) {
    return typedItem != kEndOfBatch && typedItem != kAllItems && !depositTitle(title);
}

bool booksOutByStatus(QStringView statusLine, PageTitle title) {
    return blank(statusLine) || platform::endsWithText(statusLine, u"IN") ||
           platform::endsWithText(statusLine, u"NEW") || title == PageTitle::BookOut || title == PageTitle::Process;
}

// With the row shown under "Book In/Out", "-2" books out while "2" and "0" book in.
bool booksOutByQuantity(bool quantityRowShown, PageTitle title, QStringView quantity) {
    if (!quantityRowShown) return true;
    if (title == PageTitle::BookOut) return true;
    if (title == PageTitle::BookIn) return false;
    return platform::leadingNumber(quantity) < 0;
}

ScanAction bookingDecision(const ItemScan& scan) {
    // This compares the text as typed, before trimming. Outside the despatch modes "****" goes on
    // as an ordinary item ID.
    if (scan.despatch && scan.typedItem == kEndOfBatch) return ScanAction::EndBatch;
    const QString item = scan.typedItem.trimmed();
    if (item.isEmpty()) return ScanAction::ItemRequired;
    if (item == kAllItems) return ScanAction::BookAllIn;
    if (scan.quantityRowShown) return ScanAction::ToQuantity;
    // Tab reaches a shown due-back row even with skipDueBack set or for an item that would be
    // booked in. The other keys go there only for a book-out.
    if (scan.key == EntryKey::Tab && scan.dueRowShown) return ScanAction::ToDueBack;
    if (!booksOutByStatus(scan.statusLine, scan.title)) return ScanAction::BookIn;
    // A book-out waits for its due-back date while that row is shown.
    return scan.dueRowShown && !scan.skipDueBack ? ScanAction::ToDueBack : ScanAction::BookOut;
}

EntryAction quantityDecision(const EntryState& state) {
    const bool waitsForDate = state.dueRowShown && !state.skipDueBack;
    // The date comes before the check for empty fields here, so dueBackDecision has to make that
    // check itself.
    if (waitsForDate && !state.stageMode) return EntryAction::ToDueBack;
    if (blank(state.userId) || blank(state.itemId)) return EntryAction::FieldsRequired;
    // The quantity field holds a stage in this mode, so its sign gives no direction. The status
    // line decides instead, and only a book-out waits for the date.
    if (state.stageMode) {
        if (!booksOutByStatus(state.statusLine, state.title)) return EntryAction::BookIn;
        return waitsForDate ? EntryAction::ToDueBack : EntryAction::BookOut;
    }
    return direction(booksOutByQuantity(state.quantityRowShown, state.title, state.quantity));
}

EntryAction dueBackDecision(const EntryState& state) {
    if (blank(state.userId) || blank(state.itemId)) return EntryAction::FieldsRequired;
    return direction(booksOutByQuantity(state.quantityRowShown, state.title, state.quantity));
}

}  // namespace ambrel::mainmod
