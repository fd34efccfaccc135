/*
 * Builds the texts of the booking menus from the titles in the record words. bookingMenuRows reads
 * the booking mode's row, lets leadOf pick the lead for the asked place and leadRows turn it into
 * the first rows, then adds what else that place shows. The dispatcher calls the same row
 * functions to recognise a choice, so both sides must be given the same titles.
 */
#include "navigation/BookingMenus.h"

namespace ambrel::navigation {

namespace {

MenuLead leadOf(BookingMenu menu, const BookingModeRow& mode) {
    switch (menu) {
        case BookingMenu::HomeButton:
            return mode.homeLead;
        case BookingMenu::NavigationBar:
            return mode.barLead;
        case BookingMenu::MenuBar:
            break;
    }
    // MenuBar leaves the switch and ends here, so that a value outside the enumeration still
    // returns a lead.
    return mode.menuBarLead;
}

// OutThenIn and InThenOut give the same two texts in opposite order. None gives no rows, and
// Combined leaves the switch to share the closing return.
QStringList leadRows(MenuLead lead, const init::RecordWords& w) {
    switch (lead) {
        case MenuLead::OutThenIn:
            return {bookOutRow(w), bookInRow(w)};
        case MenuLead::InThenOut:
            return {bookInRow(w), bookOutRow(w)};
        case MenuLead::Process:
            return {processRow(w)};
        case MenuLead::Attendance:
            return {attendanceRow(w)};
        case MenuLead::None:
            return {};
        case MenuLead::Combined:
            break;
    }
    return {bookInOutRow(w)};
}

}  // namespace

QString bookInOutRow(const init::RecordWords& w) {
    return QStringLiteral("Book ") + w.I + QStringLiteral("s In/Out to ") + w.U + u's';
}
QString bookOutRow(const init::RecordWords& w) {
    return QStringLiteral("Book ") + w.I + QStringLiteral("s Out to ") + w.U + u's';
}
QString bookInRow(const init::RecordWords& w) {
    return QStringLiteral("Book ") + w.I + QStringLiteral("s In from ") + w.U + u's';
}
QString processRow(const init::RecordWords& w) { return QStringLiteral("Process ") + w.I + u's'; }
QString attendanceRow(const init::RecordWords& w) { return QStringLiteral("Record Attendance For ") + w.I + u's'; }
// "An" and "Location" stay as they are whatever the titles.
QString setLocationRow(const init::RecordWords& w) {
    return QStringLiteral("Set An ") + w.I + QStringLiteral("s Location");
}
QString addComponentRow(const init::RecordWords& w) {
    return QStringLiteral("Add An ") + w.I + QStringLiteral(" as a component of another");
}
QString removeComponentRow(const init::RecordWords& w) {
    return QStringLiteral("Remove An ") + w.I + QStringLiteral(" as a component of another");
}
QString reserveRow(const init::RecordWords& w) {
    return QStringLiteral("Reserve ") + w.I + QStringLiteral("s for ") + w.U + u's';
}
QString cancelReservationRow(const init::RecordWords& w) {
    return QStringLiteral("Cancel Reservation ") + w.I + QStringLiteral("s for ") + w.U + u's';
}
QString withdrawDepositRow(const init::RecordWords& w) { return QStringLiteral("Withdraw deposit for ") + w.U + u's'; }
QString addDepositRow(const init::RecordWords& w) { return QStringLiteral("Add deposit for ") + w.U + u's'; }

QStringList bookingMenuRows(BookingMenu menu, BookingMode bookingmode, const init::RecordWords& w) {
    const BookingModeRow& mode = bookingModeRow(bookingmode);
    QStringList rows = leadRows(leadOf(menu, mode), w);
    const QString separator = QStringLiteral("-");
    if (menu == BookingMenu::MenuBar) {
        // The menu bar has two items to fill. Combined yields one text, so the separator takes the
        // second place; OutThenIn yields two and is returned as it is.
        if (rows.size() < 2) rows << separator;
        return rows;
    }
    // Short menus stop after the separator: with the Process lead and w.I as "Item" the list is
    // "Process Items", "-".
    if (mode.shortMenus) return rows << separator;
    return rows << separator << setLocationRow(w) << separator << kAddItemCounts << kRemoveItemCounts << separator
                << addComponentRow(w) << removeComponentRow(w) << kCheckComponents << separator << reserveRow(w)
                << cancelReservationRow(w) << separator << withdrawDepositRow(w) << addDepositRow(w);
}

// Follows the processButtons flag and not the lead, so a mode's caption and its menu rows are set
// separately.
QString bookingButtonCaption(BookingMode bookingmode) {
    return bookingModeRow(bookingmode).processButtons ? QStringLiteral("Process") : QStringLiteral("Book In/Out");
}

}  // namespace ambrel::navigation
