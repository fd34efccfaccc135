#pragma once

#include "mainmod/PageTitles.h"

#include <QString>
#include <QStringView>

// What a key ending an entry in the booking page's item, quantity and due-back fields does, from
// the page's state after the item lookup: the decision tables of the three key handlers, apart from
// the fields and the engine they act on.
namespace ambrel::mainmod {

enum class EntryKey { Return, Enter, Tab, Equals, Other };
// The typed key (one character: 13 Return, 3 Enter, 9 Tab).
EntryKey entryKey(QStringView key);
// Return, Enter and Tab end an entry alike.
inline bool endsEntry(EntryKey key) {
    return key == EntryKey::Return || key == EntryKey::Enter || key == EntryKey::Tab;
}

// The special item IDs of the booking titles: the end of a despatch batch, and all of a user's items.
inline constexpr char16_t kEndOfBatch[] = u"****";
inline constexpr char16_t kAllItems[] = u"++++";

// Whether the item entry looks the typed ID up before it decides: not the two special IDs as typed,
// and not an amount on the deposit pages.
bool looksItemUp(QStringView typedItem, PageTitle title);

// The direction that the item's status line and the page title give: out for an item that is in,
// new or without status, and always on the titles "Book Out" and "Process"; in otherwise.
bool booksOutByStatus(QStringView statusLine, PageTitle title);
// The direction of the quantity and due-back entries: with the quantity row shown, "Book Out" and
// "Book In" decide, else a negative quantity books out and anything else in; without it, out.
bool booksOutByQuantity(bool quantityRowShown, PageTitle title, QStringView quantity);

// What the page shows when an item ID was confirmed under a booking title.
struct ItemScan {
    EntryKey key = EntryKey::Return;
    PageTitle title = PageTitle::BookInOut;
    QString typedItem;
    QString statusLine;  // ItemStatus as the lookup left it
    bool quantityRowShown = false;
    bool dueRowShown = false;
    bool skipDueBack = false;
    bool despatch = false;  // multiitem, or a despatch booking mode
};

enum class ScanAction {
    EndBatch,      // "****" in the despatch modes
    ItemRequired,  // no item ID: the message, the cursor to the item field
    BookAllIn,     // "++++"
    ToQuantity,    // the quantity entry completes the booking
    ToDueBack,     // the due-back entry completes the booking
    BookOut,
    BookIn,
};
ScanAction bookingDecision(const ItemScan& scan);

// The quantity and due-back entries, on the booking page.
struct EntryState {
    PageTitle title = PageTitle::BookInOut;
    QString userId;
    QString itemId;
    QString quantity;
    QString statusLine;
    bool quantityRowShown = false;
    bool dueRowShown = false;
    bool skipDueBack = false;
    bool stageMode = false;  // the process manager mode: the quantity field holds a stage
};

enum class EntryAction {
    ToDueBack,       // the due-back entry completes the booking
    FieldsRequired,  // "User and Item fields must be filled in", the cursor to the user field
    BookOut,
    BookIn,
};
EntryAction quantityDecision(const EntryState& state);
EntryAction dueBackDecision(const EntryState& state);

}  // namespace ambrel::mainmod
