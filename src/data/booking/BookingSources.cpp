/*
 * Keeps one constant row of booking rules per source and finds it by a linear search, handing out
 * a reference that stays valid for the whole run.
 */
#include "data/booking/BookingSources.h"

#include <array>

namespace ambrel::datastore {

namespace {

// A row names just what differs from the member defaults, so changing a default in
// BookingSourceRow also changes the rows that leave it out.
constexpr std::array kSources = {
    BookingSourceRow{.source = BookingSource::Page},
    BookingSourceRow{
        .source = BookingSource::SaleRow, .saleRow = true, .dueBackBox = false, .unitsCounted = UnitsCounted::Always},
    BookingSourceRow{
        .source = BookingSource::HandheldLine, .booksUnknown = true, .unitsCounted = UnitsCounted::ByBookMultiples},
    BookingSourceRow{.source = BookingSource::Web,
                     .followsMode = false,
                     .deskWords = false,
                     .countsUnits = false,
                     .stockAsText = true,
                     .numbersBookOuts = false,
                     .dueBackBox = false,
                     .namesUser = true,
                     .namesHolder = false,
                     .unitsCounted = UnitsCounted::Never},
};

}  // namespace

const BookingSourceRow& bookingSourceRow(BookingSource source) {
    for (const BookingSourceRow& row : kSources) {
        if (row.source == source) return row;
    }
    // A value without a row gets the page's rules, so Page must stay first.
    return kSources.front();
}

}  // namespace ambrel::datastore
