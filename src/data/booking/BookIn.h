#pragma once

// Booking one item back in from the desktop screens (datastore.dbbookin): the booking page, book
// all in, a goods-in sale row in booking mode 8 and a handheld batch line. The checks find the user
// and the item, refuse an item that is already in, ask before booking in an item that another user
// holds (a batch line does not ask), work the units out and hand the booking to the booking step;
// then the booking page is reset.
namespace ambrel::datastore {

// `source` as for dbbookout (BookOut.h). True when the booking was written and the page reset.
bool dbbookin(int source);

}  // namespace ambrel::datastore
