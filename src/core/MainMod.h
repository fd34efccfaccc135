#pragma once

#include <QString>

// State of the booking screen's "MainMod" module: the lookups' guard, the handheld reader window's
// set-up flag, and what the booking engine writes while a handheld batch is booked and the reader
// window reports when the batch is done.
namespace ambrel::mainmod {

// The module's values, each with the default of a fresh start written here once.
struct Globals {
    // The last user ID of a batch that has no user record (each one replaces the one before).
    QString nouser;
    // The item IDs of a batch that have no item record, each preceded by a carriage return.
    QString noitem;
    // 1 while a user or item lookup runs: a lookup started meanwhile looks nothing up.
    int inlookup = 0;
    // 1 while the handheld reader window sets itself up as the import screen; its own handlers do
    // nothing until it is 0 again.
    int istartup = 0;
};

inline Globals globals;

inline QString& nouser = globals.nouser;
inline QString& noitem = globals.noitem;
inline int& inlookup = globals.inlookup;
inline int& istartup = globals.istartup;

}  // namespace ambrel::mainmod
