#pragma once

#include "core/BookingMode.h"
#include "core/RecordWords.h"

#include <QStringList>

// The booking menus. Three places offer booking by mode and each groups the modes its own way:
// the home menu's booking button, the navigation bar's booking button and the menu bar's
// Navigation menu. The mode's row says, per place, whether it books out and in apart, processes
// or records attendance; the row texts below are the ones the dispatcher matches.
namespace ambrel::navigation {

enum class BookingMenu { HomeButton, NavigationBar, MenuBar };

// The rows of a booking menu in a booking mode ("-" a separator). For the menu bar: the texts of
// its two items, NavigationBookInOut and NavBookout, the second "-" where it is a separator line.
QStringList bookingMenuRows(BookingMenu menu, BookingMode bookingmode, const init::RecordWords& words);

// The row texts, as every booking menu and the dispatcher build them.
QString bookInOutRow(const init::RecordWords& words);    // Book Items In/Out to Users
QString bookOutRow(const init::RecordWords& words);      // Book Items Out to Users
QString bookInRow(const init::RecordWords& words);       // Book Items In from Users
QString processRow(const init::RecordWords& words);      // Process Items
QString attendanceRow(const init::RecordWords& words);   // Record Attendance For Items
QString setLocationRow(const init::RecordWords& words);  // Set An Items Location
QString addComponentRow(const init::RecordWords& words);
QString removeComponentRow(const init::RecordWords& words);
QString reserveRow(const init::RecordWords& words);
QString cancelReservationRow(const init::RecordWords& words);
QString withdrawDepositRow(const init::RecordWords& words);
QString addDepositRow(const init::RecordWords& words);
inline const QString kAddItemCounts = QStringLiteral("Add Item Counts");
inline const QString kRemoveItemCounts = QStringLiteral("Remove Item Counts");
inline const QString kCheckComponents = QStringLiteral("Check For Missing Components");

// The caption of the booking buttons of the navigation bar and the home menu.
QString bookingButtonCaption(BookingMode bookingmode);

}  // namespace ambrel::navigation
