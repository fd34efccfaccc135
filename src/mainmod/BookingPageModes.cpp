#include "mainmod/BookingPageModes.h"

#include "core/Init.h"

#include <algorithm>

namespace ambrel::mainmod {

namespace {

const QString kDueBack = QStringLiteral("Due Back");

const std::vector<BookingPageMode>& rows() {
    static const std::vector<BookingPageMode> table = {
        {.modes = {2, 3},
         .dueRow = Visibility::Hidden,
         .userField = false,
         .presetUser = QString::fromUtf16(kTimeKeeper),
         .focus = EntryField::itemid,
         .userListButton = false,
         .itemListButton = false,
         .keepsUser = true},
        {.modes = {6},
         .dueCaption = QString(),
         .dueRow = Visibility::Hidden,
         .presetDueBack = QString::fromUtf16(kLocationDueBack)},
        {.modes = {kOperationMode},
         .dueCaption = QString(),
         .dueRow = Visibility::Hidden,
         .presetDueBack = QString::fromUtf16(kLocationDueBack),
         .lookupQuantityRow = LookupQuantityRow::Never},
        {.modes = {kSerialNumberMode},
         .quantityCaption = QStringLiteral("Serial Number"),
         .quantityRow = Visibility::Shown,
         .dueCaption = kDueBack,
         .dueRow = Visibility::Hidden,
         .lookupQuantityRow = LookupQuantityRow::Always,
         .keepsQuantityRow = true,
         .keepsUser = true,
         .despatch = true},
        {.modes = {kSalesMode},
         .pointOfSale = true,
         .quantityRow = Visibility::Shown,
         .userListButton = false,
         .itemListButton = false},
        {.modes = {kStageMode},
         .quantityCaption = QStringLiteral("Stage"),
         .quantityRow = Visibility::Shown,
         .dueCaption = kDueBack,
         .dueRow = Visibility::Hidden,
         .lookupQuantityRow = LookupQuantityRow::WithAvailability,
         .keepsQuantityRow = true},
        {.modes = {11},
         .quantityCaption = QString(),
         .quantityRow = Visibility::Hidden,
         .dueCaption = kDueBack,
         .dueRow = Visibility::Hidden,
         .userField = false,
         .presetUser = QString::fromUtf16(kSingleScanUser),
         .focus = EntryField::itemid,
         .userListButton = false,
         .resetShowsUserField = false,
         .resetPresetsUser = true},
        // 0, 1, 4, 5, 12 and any other number.
        {.modes = {0, 1, 4, 5, 12}, .dueCaption = kDueBack, .dueRow = Visibility::Shown},
    };
    return table;
}

}  // namespace

const BookingPageMode& bookingPageMode(int mode) {
    const std::vector<BookingPageMode>& table = rows();
    const auto row = std::find_if(table.begin(), table.end(), [mode](const BookingPageMode& candidate) {
        return std::find(candidate.modes.begin(), candidate.modes.end(), mode) != candidate.modes.end();
    });
    return row != table.end() ? *row : table.back();
}

int currentBookingMode() { return init::prefsdictionary.integer(QStringLiteral("bookingmode")); }

const BookingPageMode& currentBookingPageMode() { return bookingPageMode(currentBookingMode()); }

Visibility quantityRowAfterLookup(const BookingPageMode& mode, bool availability) {
    switch (mode.lookupQuantityRow) {
        case LookupQuantityRow::Always:
            return Visibility::Shown;
        case LookupQuantityRow::Never:
            return Visibility::Hidden;
        case LookupQuantityRow::WithAvailability:
            return availability ? Visibility::Shown : Visibility::Unchanged;
        case LookupQuantityRow::ByAvailability:
            break;
    }
    return availability ? Visibility::Shown : Visibility::Hidden;
}

bool despatchModes() {
    return init::prefsdictionary.boolean(QStringLiteral("multiitem")) || currentBookingPageMode().despatch;
}

}  // namespace ambrel::mainmod
