// The keys that end an entry in the booking page's user, item, quantity and due-back fields.
#include "core/Init.h"
#include "desk/BookingDesk.h"
#include "mainmod/BookingDecision.h"
#include "mainmod/BookingPageModes.h"
#include "mainmod/TransactionNumber.h"
#include "platform/NotAvailable.h"
#include "platform/Responder.h"
#include "platform/widgets/PagePanel.h"
#include "platform/widgets/StaticText.h"
#include "ui/main/BookingLookups.h"
#include "ui/main/BookingPage.h"
#include "ui/main/BookingScreenCalls.h"
#include "ui/main/MainWindow.h"

namespace ambrel::ui::bookingpage {

namespace {

using mainmod::EntryAction;
using mainmod::EntryKey;
using mainmod::PageTitle;
using mainmod::ScanAction;

// Settings are read at each key press and not held here, so a changed preference takes effect at
// the next entry.
bool entriesSetting(const char* key) { return init::prefsdictionary.boolean(QLatin1String(key)); }

PageTitle title(const MainWindow& w) { return mainmod::pageTitle(w.Toplabel().text()); }

bool onBookingPage(MainWindow& w) { return w.TabPanel1().value() == MainWindow::BookingPage; }

void focus(MainWindow& w, QStringView name) { control(w, name).setFocus(); }

// Spaces alone count as empty, so titleAction asks for the field again.
bool blank(const MainWindow& w, QStringView name) { return text(w, name).trimmed().isEmpty(); }

// After a booking from the page: what the reset leaves of the item's lines goes too.
void clearBookedItem(MainWindow& w) {
    // The status line and the quantity are input to the next decision, through decide and
    // entryState, so text left from a booked item would count for the next one.
    for (const QStringView name : {u"ItemStatus", u"dueback", u"BookQuantity"}) setText(w, name, QString());
}

// dbbookallin is handed the user from the field, so clearUser has to come after it. Its answer
// governs only the item's lines: the batch end, or the emptied fields and the new transaction
// number, follow either way. In the despatch modes multiitemmodeendbatch takes over and the user
// is not cleared here.
void bookAllIn(MainWindow& w) {
    if (desk::dbbookallin(text(w, u"userid"))) clearBookedItem(w);
    if (mainmod::despatchModes()) return multiitemmodeendbatch(w);
    setText(w, u"itemid", QString());
    clearUser(w);
    focus(w, u"userid");
    setText(w, u"transactionid", mainmod::advanceTransactionNumber());
}

// Gathers all that the decision depends on into one ItemScan before anything on the page changes;
// bookingDecision then picks the step and the switch carries it out. A new condition belongs in
// the scan, not in the cases.
void decide(MainWindow& w, EntryKey key, PageTitle pageTitle) {
    const mainmod::ItemScan scan{.key = key,
                                 .title = pageTitle,
                                 .typedItem = text(w, u"itemid"),
                                 .statusLine = text(w, u"ItemStatus"),
                                 .quantityRowShown = shown(w, u"bookquancan"),
                                 .dueRowShown = shown(w, u"due"),
                                 .skipDueBack = entriesSetting("skipdueback"),
                                 .despatch = mainmod::despatchModes()};
    switch (mainmod::bookingDecision(scan)) {
        case ScanAction::EndBatch:
            return multiitemmodeendbatch(w);
        case ScanAction::ItemRequired:
            // The words are those of the BookInOut title, whichever booking title the page shows.
            platform::responder().message(mainmod::requiredFieldMessages(PageTitle::BookInOut).itemMessage);
            return focus(w, u"itemid");
        case ScanAction::BookAllIn:
            return bookAllIn(w);
        case ScanAction::ToQuantity:
            return focus(w, u"BookQuantity");
        case ScanAction::ToDueBack:
            return focus(w, u"dueback");
        case ScanAction::BookOut:
            // A refused booking answers false and keeps the item's lines, so the operator still
            // sees what was refused.
            if (desk::dbbookout(desk::kBookingPage)) clearBookedItem(w);
            return;
        case ScanAction::BookIn:
            if (desk::dbbookin(desk::kBookingPage)) clearBookedItem(w);
            return;
    }
}

// The actions of the titles that reuse the booking page; each checks its own fields further.
void titleAction(MainWindow& w, PageTitle pageTitle) {
    // A booking title gets this far only while another page is in front, as itemid_KeyDown
    // otherwise sends it to decide; nothing is booked then.
    if (pageTitle == PageTitle::Other || mainmod::bookingTitle(pageTitle)) return;
    const mainmod::RequiredFields messages = mainmod::requiredFieldMessages(pageTitle);
    // The user is checked before the item, so with both empty the operator reads one message and
    // lands in the first field to fill.
    if (blank(w, u"userid")) {
        platform::responder().message(messages.userMessage);
        return focus(w, u"userid");
    }
    if (blank(w, u"itemid")) {
        platform::responder().message(messages.itemMessage);
        return focus(w, u"itemid");
    }
    const auto attach = [](int unlink) {
        // The component link is a hook that may be empty, and calling an empty std::function
        // throws, so it is tested first.
        if (const auto& link = bookingScreenCalls().dbattachcomponent) {
            link(unlink);
        } else {
            platform::notAvailable(QStringLiteral("Component lists"));
        }
    };
    switch (pageTitle) {
        case PageTitle::WithdrawDeposit:
            // The number tells the two directions apart: 0 withdraws a deposit, 1 adds one.
            return desk::dbwithdraw(0);
        case PageTitle::AddDeposit:
            return desk::dbwithdraw(1);
        case PageTitle::Reserve:
            // The answer is dropped on purpose: neither the fields nor the cursor depend on it
            // here.
            std::ignore = desk::dbreserve();
            return;
        case PageTitle::CancelReservation:
            std::ignore = desk::dbcancelreserveitem();
            return;
        case PageTitle::SetLocation:
            std::ignore = desk::dbchangelocation();
            return;
        case PageTitle::SetComponent:
            return attach(0);
        case PageTitle::RemoveComponent:
            return attach(1);
        default:
            return;
    }
}

// The quantity and due-back keys share this reading of the page. It must be taken before complete
// runs, which moves the cursor and empties fields.
mainmod::EntryState entryState(const MainWindow& w) {
    return {.title = title(w),
            .userId = text(w, u"userid"),
            .itemId = text(w, u"itemid"),
            .quantity = text(w, u"BookQuantity"),
            .statusLine = text(w, u"ItemStatus"),
            .quantityRowShown = shown(w, u"bookquancan"),
            .dueRowShown = shown(w, u"due"),
            .skipDueBack = entriesSetting("skipdueback"),
            .stageMode = currentBookingModeRow().quantityBox == QuantityBox::Stage};
}

// The quantity and due-back entries after their decision.
void complete(MainWindow& w, EntryAction action, bool stageMode) {
    // Leaves before anything is emptied: the quantity just typed must still stand when Return in
    // the due-back field reads the page again and books.
    if (action == EntryAction::ToDueBack) return focus(w, u"dueback");
    if (action == EntryAction::FieldsRequired) {
        platform::responder().message(QStringLiteral("User and Item fields must be filled in"));
        // The cursor goes to the user even when only the item is missing.
        return focus(w, u"userid");
    }
    // The cursor for the next scan; a refusal or the reset after the booking moves it later.
    focus(w, entriesSetting("multiitem") ? u"itemid" : u"userid");
    // ToDueBack and FieldsRequired have returned by now, so whatever is not BookOut books in. An
    // action added to EntryAction needs its own branch above, or it would book in too.
    const bool booked =
        action == EntryAction::BookOut ? desk::dbbookout(desk::kBookingPage) : desk::dbbookin(desk::kBookingPage);
    // The due-back date goes only after a booking that succeeded, so a refused one can be tried
    // again with the same date. The quantity below is emptied in both cases.
    if (booked) {
        setText(w, u"dueback", QString());
        if (stageMode) setText(w, u"ItemStatus", QString());
    }
    setText(w, u"BookQuantity", QString());
}

}  // namespace

void clearUser(MainWindow& w) {
    setText(w, u"userid", QString());
    for (const int member : {0, 2}) setText(w, u"copycat", member, QString());
    // The user's picture goes with the user's lines.
    bookingPageState(w).userpic = QImage();
    // The picture is kept in the page state and not in the canvas, so the canvas has to be
    // refreshed once the image is gone.
    control(w, u"Canvas13").refresh();
}

// Return and its like move on to the item; = only looks up and leaves the cursor where it is.
// Titles whose entry is not looked up as a user get a name shown, if there is one, and move on
// regardless.
bool userid_KeyDown(MainWindow& w, const QString& key) {
    const EntryKey typed = mainmod::entryKey(key);
    const bool looksUp = mainmod::userLookupTitle(title(w));
    if (mainmod::endsEntry(typed)) {
        if (!looksUp) mainmod::showentryname(w, title(w));
        // lookupuser also answers true for an empty field, so Return on an empty user goes on to
        // the item.
        if (!looksUp || mainmod::lookupuser(w, 0)) focus(w, u"itemid");
        return true;
    }
    if (typed == EntryKey::Equals) {
        if (looksUp) std::ignore = mainmod::lookupuser(w, 0);
        return true;
    }
    return false;
}

// The answer is true when the entry was dealt with, and false for other keys and for an item whose
// lookup did not end in Found.
bool itemid_KeyDown(MainWindow& w, const QString& key) {
    const EntryKey typed = mainmod::entryKey(key);
    // An item that is not on file is emptied for the next scan; one that could not be looked up is
    // kept for the next Return.
    const auto lookedUp = [&w] {
        const mainmod::ItemLookup found = mainmod::lookupitem(w, 0);
        if (found == mainmod::ItemLookup::NotFound) setText(w, u"itemid", QString());
        return found == mainmod::ItemLookup::Found;
    };
    if (typed == EntryKey::Equals) return lookedUp();
    if (!mainmod::endsEntry(typed)) return false;
    const PageTitle pageTitle = title(w);
    // The lookup has to come before the decision: it writes the status line and may show or hide
    // the quantity row, and decide reads both. When looksItemUp declines the text, the entry goes
    // on as typed.
    if (mainmod::looksItemUp(text(w, u"itemid"), pageTitle) && !lookedUp()) return false;
    // Both tests are needed, since the title alone does not tell that the booking page is in
    // front.
    if (onBookingPage(w) && mainmod::bookingTitle(pageTitle)) {
        decide(w, typed, pageTitle);
    } else {
        titleAction(w, pageTitle);
    }
    return true;
}

void userid_TextChange(MainWindow& /*w*/) {}

void itemid_TextChange(MainWindow& /*w*/) {}

bool BookQuantity_KeyDown(MainWindow& w, const QString& key) {
    if (!mainmod::endsEntry(mainmod::entryKey(key))) return false;
    // Off the booking page the key still counts as handled, but nothing is booked.
    if (!onBookingPage(w)) return true;
    const mainmod::EntryState state = entryState(w);
    // The decision and stageMode come from the same reading, so they cannot disagree.
    complete(w, mainmod::quantityDecision(state), state.stageMode);
    return true;
}

bool dueback_KeyDown(MainWindow& w, const QString& key) {
    if (!mainmod::endsEntry(mainmod::entryKey(key))) return false;
    if (!onBookingPage(w)) return true;
    // With false, the status line is left alone after a booking made from the due-back field,
    // whatever the mode.
    complete(w, mainmod::dueBackDecision(entryState(w)), false);
    return true;
}

}  // namespace ambrel::ui::bookingpage
