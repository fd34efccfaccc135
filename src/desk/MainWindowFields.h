#pragma once

#include <QString>

// The desk hands the booking engine what the operator typed into the main window, and writes back
// what comes of it (the point-of-sale row's IDs, a handheld batch's missing user, a new balance).
// It reaches those fields through this interface, never through the window's controls, so that it
// stays free of widgets: the main window installs its own view of its controls, and until then
// (and in tests) the fields are held in memory. Nothing but the desk reads or fills them.
namespace ambrel::desk {

// The main window's fields, by the names of their controls.
enum class Field {
    userid,         // booking page: the user ID, the location ID of a move, the user of a deposit
    itemid,         // booking page: the item ID, the amount of a deposit
    BookQuantity,   // booking page: quantity, serial number or stage (the mode's quantity box)
    dueback,        // booking page: the due-back date
    copycat0,       // booking page: the user details line (member 0 of copycat)
    transactionid,  // booking page: the transaction line
    EditField1,     // money-box page, box "Credit": user ID
    EditField2,     // money-box page, box "Credit": amount
    EditField5,     // money-box page, box "Withdrawal": amount
    EditField6,     // money-box page, box "Withdrawal": user ID
    Itemfield0,     // item page: the ID of the item on screen
    Itemfield2,     // item page: item column 2
    Itemfield35,    // item page: the item's location
    Userfield0,     // user page: the ID of the user on screen
    Userfield24,    // user page: the money-box balance
};

class MainWindowFields {
public:
    virtual ~MainWindowFields();

    virtual QString text(Field field) const = 0;
    virtual void setText(Field field, const QString& text) = 0;
    virtual void setFocus(Field field) = 0;
    // Whether the booking page shows its quantity row (bookquancan).
    virtual bool quantityRowShown() const = 0;
    // The main window's imposcre: 1 while the handheld reader window is the import screen.
    virtual int imposcre() const = 0;
    // The booking screen's reset of the booking page after an action
    // (ui::MainWindow::resetbookingscreen).
    virtual void resetbookingscreen() = 0;
    // The booking screen's user lookup (mainmod::lookupuser): shows the user in userid on the page.
    virtual bool lookupuser(int which) = 0;
};

// The fields in force: the installed ones, or fields held in memory.
MainWindowFields& mainWindowFields();
void setMainWindowFields(MainWindowFields* fields);  // not owned; nullptr restores the ones in memory

}  // namespace ambrel::desk
