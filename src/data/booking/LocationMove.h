#pragma once

namespace ambrel::datastore {

// Moves the item in the booking page's item box to the location in its user box
// (datastore.dbchangelocation): the item's location (itemfield35) becomes the box's text and, with
// the setting copyloc, its column 2 the location's description; one history row goes to loclist.
// A move to the location the item already has writes nothing. A blank location box moves the item
// to that text without a location check. True when the item was found; the booking page is reset
// then.
bool dbchangelocation();

}  // namespace ambrel::datastore
