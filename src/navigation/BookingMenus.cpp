#include "navigation/BookingMenus.h"

#include <array>
#include <cstdint>
#include <initializer_list>

namespace ambrel::navigation {

namespace {

using ModeSet = std::uint32_t;

constexpr ModeSet modes(std::initializer_list<int> list) {
    ModeSet set = 0;
    for (const int mode : list) set |= ModeSet{1} << mode;
    return set;
}

bool inSet(ModeSet set, int mode) { return mode >= 0 && mode < 32 && (set & (ModeSet{1} << mode)) != 0; }

// What a menu begins with.
enum class Lead { OutThenIn, InThenOut, Process, Attendance, Combined };

struct LeadCase {
    BookingMenu menu;
    ModeSet modes;
    Lead lead;
};

// Tested in order; a mode no row names gets the combined row. The home button books out and in
// apart in the separate modes; the navigation bar also in the despatch sales mode (8); the menu
// bar in the despatch and separate modes (4, 5, 7, 8), and it alone processes only in mode 9.
constexpr std::array kLeads = {
    LeadCase{BookingMenu::HomeButton, modes({4, 5, 7, 11}), Lead::OutThenIn},
    LeadCase{BookingMenu::HomeButton, modes({9, 10}), Lead::Process},
    LeadCase{BookingMenu::HomeButton, modes({12}), Lead::Attendance},
    LeadCase{BookingMenu::NavigationBar, modes({4, 5, 7, 8, 11}), Lead::OutThenIn},
    LeadCase{BookingMenu::NavigationBar, modes({9, 10}), Lead::Process},
    LeadCase{BookingMenu::NavigationBar, modes({12}), Lead::Attendance},
    LeadCase{BookingMenu::MenuBar, modes({4, 5, 7, 8}), Lead::InThenOut},
    LeadCase{BookingMenu::MenuBar, modes({kProcessMode}), Lead::Process},
};

// The modes without the location, stock, component, reservation and money-box rows: the home
// and the navigation bar's menus end on a separator there.
constexpr ModeSet kShortMenus = modes({2, 6, 9, 10, 12});

Lead leadOf(BookingMenu menu, int bookingmode) {
    for (const LeadCase& entry : kLeads) {
        if (entry.menu == menu && inSet(entry.modes, bookingmode)) return entry.lead;
    }
    return Lead::Combined;
}

QStringList leadRows(Lead lead, const init::RecordWords& w) {
    switch (lead) {
        case Lead::OutThenIn:
            return {bookOutRow(w), bookInRow(w)};
        case Lead::InThenOut:
            return {bookInRow(w), bookOutRow(w)};
        case Lead::Process:
            return {processRow(w)};
        case Lead::Attendance:
            return {attendanceRow(w)};
        case Lead::Combined:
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

QStringList bookingMenuRows(BookingMenu menu, int bookingmode, const init::RecordWords& w) {
    QStringList rows = leadRows(leadOf(menu, bookingmode), w);
    const QString separator = QStringLiteral("-");
    if (menu == BookingMenu::MenuBar) {
        if (rows.size() < 2) rows << separator;
        return rows;
    }
    if (inSet(kShortMenus, bookingmode)) return rows << separator;
    return rows << separator << setLocationRow(w) << separator << kAddItemCounts << kRemoveItemCounts << separator
                << addComponentRow(w) << removeComponentRow(w) << kCheckComponents << separator << reserveRow(w)
                << cancelReservationRow(w) << separator << withdrawDepositRow(w) << addDepositRow(w);
}

QString bookingButtonCaption(int bookingmode) {
    return bookingmode == kProcessMode ? QStringLiteral("Process") : QStringLiteral("Book In/Out");
}

}  // namespace ambrel::navigation
