#pragma once

#include <QString>

// State of the booking screen's "MainMod" module that the booking engine writes while a handheld
// batch is booked and the handheld reader window reports when the batch is done.
namespace ambrel::mainmod {

// The module's values, each with the default of a fresh start written here once.
struct Globals {
    // The last user ID of a batch that has no user record (each one replaces the one before).
    QString nouser;
    // The item IDs of a batch that have no item record, each preceded by a carriage return.
    QString noitem;
};

inline Globals globals;

inline QString& nouser = globals.nouser;
inline QString& noitem = globals.noitem;

}  // namespace ambrel::mainmod
