#pragma once

#include <QString>
#include <QStringView>

// The booking page serves several actions, told apart by the page title (the main window's
// Toplabel), which the page commands build from the record titles in force.
namespace ambrel::mainmod {

enum class PageTitle {
    BookInOut,          // "Book In/Out"
    BookOut,            // "Book Out"
    BookIn,             // "Book In"
    Process,            // "Process"
    WithdrawDeposit,    // "Withdraw Deposit": the item field holds the amount
    AddDeposit,         // "Add Deposit": likewise
    Reserve,            // "Reserve <Item>": the first 7 characters
    CancelReservation,  // "Cancel Reservation <Item>": the first 18 characters
    SetLocation,        // "Set An <Item>s Location": the user field holds the location
    SetComponent,       // "Set <Item> Component": the user field holds the master item
    RemoveComponent,    // "Remove <Item> Component"
    Other,
};

// The title's action, from the titles in force (<Item> is the item title in title case).
PageTitle pageTitle(QStringView title);

// The four titles under which a scan books (on the booking page only).
bool bookingTitle(PageTitle title);
// The titles under which the user entry looks the user up: the booking titles and the reservation.
bool userLookupTitle(PageTitle title);
// The deposit pages, whose item field holds an amount.
bool depositTitle(PageTitle title);

// The two messages of an action title whose field is empty: the user field's and the item field's.
struct RequiredFields {
    QString userMessage;
    QString itemMessage;
};
RequiredFields requiredFieldMessages(PageTitle title);

}  // namespace ambrel::mainmod
