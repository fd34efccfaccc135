/*
 * Supplies the wording of the pages that the page commands open: the title, the message for a
 * first record, and the captions and instructions of the booking page's special actions.
 * pageCommandTitle maps a command to its title, and bookingActionTitled goes the other way, from a
 * title on screen back to the command whose BookingAction applies. A title is therefore also a
 * key, and changing how one is built affects that search. Nothing is stored; each result depends
 * on the words and mode passed in.
 */
#include "navigation/PageCommands.h"

#include "navigation/CommandCodes.h"
#include "platform/Text.h"

namespace ambrel::navigation {

namespace {

// Returns a reference into the words given, without a copy, so they must outlive its use. Items is
// the case left when the kind is neither Users nor Locations.
const QString& titleOf(RecordKind kind, const init::RecordWords& w) {
    return kind == RecordKind::Users ? w.U : kind == RecordKind::Locations ? w.L : w.I;
}

}  // namespace

// Reads processTitle, a different flag from the processButtons that bookingButtonCaption uses, so
// a mode can set the page title and the button caption apart.
bool processTitleMode(BookingMode bookingmode) { return bookingModeRow(bookingmode).processTitle; }

// Gives an empty string for a command without a title here, such as OverdueList. Titles are not
// unique: UserRegister and NewUser both give the users' details title, so a title alone cannot
// always tell which command was run.
QString pageCommandTitle(int command, const init::RecordWords& w, BookingMode bookingmode) {
    switch (command) {
        case commands::BookingPage:
            return processTitleMode(bookingmode) ? QStringLiteral("Process") : QStringLiteral("Book In/Out");
        case commands::BookInPage:
            return QStringLiteral("Book In");
        case commands::BookOutPage:
            return QStringLiteral("Book Out");
        case commands::ItemRegister:
            return w.I + QStringLiteral(" Register");
        case commands::NewItem:
        case commands::NewItemsAtLocation:
            return detailsTitle(RecordKind::Items, w);
        case commands::UserRegister:
        case commands::NewUser:
            return detailsTitle(RecordKind::Users, w);
        case commands::LocationRegister:
        case commands::NewLocation:
            return detailsTitle(RecordKind::Locations, w);
        case commands::ReportsPage:
            return QStringLiteral("Reports");
        case commands::ImportPage:
            return QStringLiteral("Import");
        case commands::SetItemLocation:
            // The same wording as the menu row from setLocationRow. The reservation titles differ
            // from their rows: with "Item" and "User" the title is "Reserve Item" and the row
            // "Reserve Items for Users".
            return QStringLiteral("Set An ") + w.I + QStringLiteral("s Location");
        case commands::AddComponent:
            return QStringLiteral("Set ") + w.I + QStringLiteral(" Component");
        case commands::RemoveComponent:
            return QStringLiteral("Remove ") + w.I + QStringLiteral(" Component");
        case commands::ReserveItem:
            return QStringLiteral("Reserve ") + w.I;
        case commands::CancelReservation:
            return QStringLiteral("Cancel Reservation ") + w.I;
        case commands::WithdrawDeposit:
            return QStringLiteral("Withdraw Deposit");
        case commands::AddDeposit:
            return QStringLiteral("Add Deposit");
        default:
            return {};
    }
}

QString detailsTitle(RecordKind kind, const init::RecordWords& w) {
    return titleOf(kind, w) + QStringLiteral(" Details");
}

QString firstRecordMessage(RecordKind kind, const init::RecordWords& w) {
    // "an" for items and "a" for the others, whatever the titles.
    const QString article = kind == RecordKind::Items ? QStringLiteral("an ") : QStringLiteral("a ");
    const QString& stored = kind == RecordKind::Users ? w.u : kind == RecordKind::Locations ? w.l : w.i;
    return QStringLiteral("You don't have any ") + titleOf(kind, w) + QStringLiteral("s to track, I am creating you ") +
           article + stored;
}

// Fills BookingAction by position, so the order of the values must follow its declaration: the
// record kinds, two captions, the reserve date caption, then the instruction lines. The date
// caption is empty except for reserving and cancelling a reservation. A command that is not one of
// the seven cases gives no value.
std::optional<BookingAction> bookingAction(int command, const init::RecordWords& w) {
    const QString userId = w.U + QStringLiteral(" ID");
    const QString itemId = w.I + QStringLiteral(" ID");
    const QString master = QStringLiteral("Master ") + itemId;
    const QString part = QStringLiteral("Part ") + itemId;
    const QString reserveDate = QStringLiteral("Reserve Date");
    const QString intoTheBoxes = QStringLiteral("Into The Boxes To The Left");
    const QString scanTheNumbers = QStringLiteral("Type Or Scan The Numbers");
    const QString userAndItem = QStringLiteral("From The ") + w.U + QStringLiteral(" And ") + w.I;
    // The lines that two actions have in common. Each action puts its own opening line before
    // them, so that its instructions come to four lines, as they do for the actions that write
    // theirs out in full.
    const QStringList parts = {scanTheNumbers, QStringLiteral("Of The Master And The Part"), intoTheBoxes};
    const QStringList money = {QStringLiteral("Type Or Scan The ") + userId, QStringLiteral("And Type The Amount"),
                               intoTheBoxes};
    switch (command) {
        case commands::SetItemLocation:
            return BookingAction{{RecordKind::Locations, RecordKind::Items},
                                 w.L + QStringLiteral(" ID"),
                                 itemId,
                                 {},
                                 {QStringLiteral("To Change An ") + w.I + QStringLiteral("s ") + w.L, scanTheNumbers,
                                  QStringLiteral("From The ") + w.L + QStringLiteral(" And ") + w.I, intoTheBoxes}};
        case commands::AddComponent:
            return BookingAction{{RecordKind::Items},
                                 master,
                                 part,
                                 {},
                                 QStringList{QStringLiteral("To Add A Part To A Master")} + parts};
        // The opening line is wrapped in a list so that + joins two lists: one line and the three
        // of parts.
        case commands::RemoveComponent:
            return BookingAction{{RecordKind::Items},
                                 master,
                                 part,
                                 {},
                                 QStringList{QStringLiteral("To Remove A Part From A Master")} + parts};
        case commands::ReserveItem:
            return BookingAction{
                {RecordKind::Items},
                userId,
                itemId,
                reserveDate,
                {QStringLiteral("To Reserve ") + w.I + QStringLiteral("s For ") + w.U + QStringLiteral("s"),
                 scanTheNumbers, userAndItem, intoTheBoxes}};
        case commands::CancelReservation:
            return BookingAction{
                {RecordKind::Items},
                userId,
                itemId,
                reserveDate,
                {QStringLiteral("To Cancel A Reservation"), scanTheNumbers, userAndItem, intoTheBoxes}};
        case commands::WithdrawDeposit:
            // The deposit actions name no record kinds, and their second caption asks for an
            // amount instead of an item's ID.
            return BookingAction{{},
                                 userId,
                                 QStringLiteral("Amount"),
                                 {},
                                 QStringList{QStringLiteral("To Withdraw From A Deposit")} + money};
        case commands::AddDeposit:
            return BookingAction{
                {}, userId, QStringLiteral("Amount"), {}, QStringList{QStringLiteral("To Add A Deposit")} + money};
        default:
            return std::nullopt;
    }
}

// Builds the title of each listed command again and takes the first that equals the one given, so
// the words must be those the title was made with: "Reserve Item" is found while w.I is "Item" and
// no longer once it is "Asset". The mode does not affect the outcome, since only the BookingPage
// title depends on it and that command is not in the list.
std::optional<BookingAction> bookingActionTitled(const QString& title, const init::RecordWords& words,
                                                 BookingMode bookingmode) {
    // A new booking action needs an entry in this list as well as its cases in pageCommandTitle
    // and bookingAction; without it the title would not lead back to the action.
    for (const int command :
         {commands::SetItemLocation, commands::AddComponent, commands::RemoveComponent, commands::ReserveItem,
          commands::CancelReservation, commands::WithdrawDeposit, commands::AddDeposit}) {
        if (platform::sameText(title, pageCommandTitle(command, words, bookingmode))) {
            return bookingAction(command, words);
        }
    }
    return std::nullopt;
}

}  // namespace ambrel::navigation
