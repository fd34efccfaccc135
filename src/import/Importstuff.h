#pragma once

// State of the import module that the record lists share: where a list page starts and how many
// rows a page holds.
namespace ambrel::importstuff {

// The module's values, each with the default of a fresh start written here once.
struct Globals {
    // Records a list job skips before its first row; 0 shows the first page.
    int currentstartrecord = 0;
    // Rows of one list page.
    int grecordlimit = 200;
};

inline Globals globals;

// The module's names for its values, as the rest of the program uses them.
inline int& currentstartrecord = globals.currentstartrecord;
inline int& grecordlimit = globals.grecordlimit;

inline void resetState() { globals = Globals(); }

}  // namespace ambrel::importstuff
