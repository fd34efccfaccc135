#pragma once

// State of the import module that the record lists page by.
namespace ambrel::importstuff {

struct Globals {
    // Records per page of the record lists, and the number on their paging buttons.
    int grecordlimit = 200;
    // The first row of the record list's page on show.
    int currentstartrecord = 0;
};

inline Globals globals;

inline int& grecordlimit = globals.grecordlimit;
inline int& currentstartrecord = globals.currentstartrecord;

}  // namespace ambrel::importstuff
