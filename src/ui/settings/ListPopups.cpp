/*
 * Supplies the rows of the prefpop lists and reacts when one of them changes. fill takes fixed
 * rows from fixedRows and adds the rows that depend on the running program: item captions for the
 * lookup list, print queues for the printer list. The lookup list stands for item fields by row
 * number, so fill, lookupField and lookupRow all work from the one table kLookupRows. changed acts
 * on the booking mode and the handheld port and ignores the other members.
 */
#include "ui/settings/ListPopups.h"

#include "core/BookingMode.h"
#include "platform/Responder.h"
#include "platform/Text.h"
#include "platform/widgets/CheckBox.h"
#include "platform/widgets/PopupMenu.h"
#include "platform/widgets/StaticText.h"
#include "prefs/PrinterList.h"
#include "ui/main/MainWindow.h"
#include "ui/settings/HandheldPorts.h"
#include "ui/settings/PopupMenuList.h"
#include "ui/settings/settings.h"

#include <array>
#include <tuple>

namespace ambrel::ui::listpopups {

namespace {

// Row of the lookup-field list -> item field, and the main window's caption beside that field
// (nothing for the status field, which has no caption).
struct LookupRow {
    // Not the row number: the two agree for rows 0 to 6 only, after which row 7 is field 16 and
    // row 9 is field 7.
    int field;
    int caption;  // Fieldlabel member; -1 for "Status"
};
// The order is the order on screen, and each field occurs once, so a row and its field can be
// turned into each other: lookupField(8) gives 36 and lookupRow(36) gives 8. A change of order
// here moves the rows and both lookups together.
constexpr std::array<LookupRow, 17> kLookupRows = {{
    {0, 0},
    {1, 1},
    {2, 2},
    {3, 3},
    {4, 4},
    {5, 5},
    {6, 6},
    {16, 8},
    {36, 7},
    {7, -1},
    {19, 119},
    {20, 120},
    {21, 121},
    {22, 122},
    {23, 123},
    {24, 124},
    {25, 125},
}};

constexpr int kBookingMode = 4;
constexpr int kHandheldPort = 5;
constexpr int kLookupField = 6;
constexpr int kPrinter = 8;

}  // namespace

// Members 6 and 8 fall to the default and get their rows in fill instead. The order of the texts
// decides the row numbers.
QStringList fixedRows(int member) {
    switch (member) {
        case 0:
            return {QStringLiteral("Main Menu"),      QStringLiteral("Overdue Register"),
                    QStringLiteral("Booking Screen"), QStringLiteral("Item Register"),
                    QStringLiteral("User Register"),  QStringLiteral("Location Register")};
        case 1:
            return {QStringLiteral("All Dates"), QStringLiteral("Weekends excluded"),
                    QStringLiteral("Saturdays excluded"), QStringLiteral("Sundays excluded")};
        case 2:
            return {QStringLiteral("Never"),   QStringLiteral("Once only"), QStringLiteral("Per hour"),
                    QStringLiteral("Per day"), QStringLiteral("Per week"),  QStringLiteral("Per month"),
                    QStringLiteral("Per year")};
        // The names come from the booking mode table, so a mode added there appears here. changed
        // looks for "Despatch" in these names, so renaming a mode can alter what choosing it does.
        case kBookingMode: {
            QStringList names;
            for (const BookingModeRow& mode : bookingModeRows()) names << mode.name;
            return names;
        }
        case 7:
            return {QStringLiteral("Details"),
                    QStringLiteral("Status"),
                    QStringLiteral("Depreciation"),
                    QStringLiteral("Item Booking History"),
                    QStringLiteral("Item Location History"),
                    QStringLiteral("Item Component List"),
                    QStringLiteral("Item Reservation List")};
        case 9:
            return {QStringLiteral("Do not evaluate"), QStringLiteral("Hourly"), QStringLiteral("Daily"),
                    QStringLiteral("Weekly"), QStringLiteral("Monthly")};
        default:
            return {};
    }
}

std::optional<int> lookupField(int row) {
    // Refuses -1 as well as 17 and above, so a list's row index can be passed in without a check
    // first.
    if (row < 0 || row >= int(kLookupRows.size())) return std::nullopt;
    return kLookupRows[static_cast<std::size_t>(row)].field;
}

// A field outside the table, such as 8, gives -1.
int lookupRow(int field) {
    for (std::size_t row = 0; row < kLookupRows.size(); ++row) {
        if (kLookupRows[row].field == field) return int(row);
    }
    return -1;
}

// Rows are added without clearing the list first, so a second call for the same member would list
// its rows twice.
void fill(settings& window, int member) {
    platform::PopupMenu& list = window.prefpop(member);
    for (const QString& row : fixedRows(member)) list.addRow(row);
    if (member == kLookupField) {
        // The captions the main window's item page shows now, so they follow the personality.
        const MainWindow& items = MainWindow::instance();
        for (const LookupRow& row : kLookupRows) {
            // A caption that is not found still adds an empty row. Skipping it would shift the
            // rows after it away from their entries in kLookupRows, and they would name the wrong
            // fields.
            const platform::StaticText* caption = row.caption < 0 ? nullptr : items.Fieldlabel(row.caption);
            list.addRow(row.caption < 0 ? QStringLiteral("Status") : caption != nullptr ? caption->text() : QString());
        }
        list.setListIndex(0);
    } else if (member == kPrinter) {
        // Added before the queues, so the choice of no printer comes first and is there even when
        // no queue is found.
        list.addRow(QStringLiteral("No Default Printer"));
        PopupMenuList queues(list);
        // A machine without a print scheduler simply has no queues to offer: nothing is said.
        std::ignore = init::getprinterlist(queues);
    }
}

void changed(settings& window, int member) {
    if (member == kBookingMode) {
        const QString mode = window.prefpop(kBookingMode).text();
        platform::CheckBox& despatch = window.checkBox(u"CheckBox2");
        // Matches part of the name, so every mode with "Despatch" in it ticks the hidden CheckBox2
        // and any other mode clears it.
        if (platform::containsText(mode, u"Despatch")) {
            despatch.setValue(true);
            platform::CheckBox& multiples = window.checkBox(u"CheckBox5");
            // Only this one mode also ticks CheckBox5, and only while that box is visible. No
            // branch here unticks it, so it stays ticked when another mode is chosen.
            if (platform::sameText(mode, u"Despatch Sales Manager") && multiples.visible()) multiples.setValue(true);
        } else {
            despatch.setValue(false);
        }
    } else if (member == kHandheldPort) {
        // Filling the list during loading does no harm, because portChosen returns at once while
        // startingup is set.
        handheld::portChosen(window);
    }
}

}  // namespace ambrel::ui::listpopups
