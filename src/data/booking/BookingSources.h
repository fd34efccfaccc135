#pragma once

#include "data/booking/BookingRequest.h"

namespace ambrel::datastore {

// How a book-in knows that it counts units, so that what the user holds decides it rather than the
// item's status, which tells only of its last booking.
enum class UnitsCounted {
    ByQuantityRow,    // the booking page's quantity row is shown
    Always,           // the till's lines: its product lookup shows that row
    ByBookMultiples,  // a batch line, read without the page: the setting that shows the row
    Never,            // the web books one unit by its own rules
};

// What each source of a booking changes in the book-out and book-in checks, one row a source.
struct BookingSourceRow {
    BookingSource source;
    // The booking mode decides the booking kind, and the time keeper "**TIME" and the IDs that
    // need no user record ("0" on a book-out, "0000" on a book-in) are not looked up. Otherwise
    // every booking is a web booking and only a blank user on a book-in goes unchecked.
    bool followsMode = true;
    // Refusals name the record that is not there in the desk's own words ("No such User U9",
    // "No such item Z9", "Item already booked in"); otherwise by the record titles ("No such user").
    bool deskWords = true;
    // A user or an item that is not on file still books: the user as "0000" ("No User"), and both
    // IDs are kept for the reader window's report.
    bool booksUnknown = false;
    // The units and prices come from the sale row.
    bool saleRow = false;
    // The booking's units: worked out from the quantity box or the due-back date; otherwise 1.
    bool countsUnits = true;
    // The stock of an item that is out is compared as the text "0", not as a number.
    bool stockAsText = false;
    // A book-out carries the transaction number.
    bool numbersBookOuts = true;
    // A refused due-back date sends the operator back to the due-back box.
    bool dueBackBox = true;
    // The booking records the user's name from the user's record: no page shows the user to the
    // sender, whose name would otherwise be left out of the log and the loans.
    bool namesUser = false;
    // A refusal of an item that someone else holds names the holder. The web's does not: anyone
    // who reaches its port could walk the item IDs and read who holds each.
    bool namesHolder = true;
    UnitsCounted unitsCounted = UnitsCounted::ByQuantityRow;
};

const BookingSourceRow& bookingSourceRow(BookingSource source);

}  // namespace ambrel::datastore
