#pragma once

// State of the import module that the record lists share: where a list page starts and how many
// rows a page holds.
namespace ambrel::importstuff {

// Records a list job skips before its first row; 0 shows the first page.
inline int currentstartrecord = 0;
// Rows of one list page.
inline int grecordlimit = 200;

inline void resetState() {
    currentstartrecord = 0;
    grecordlimit = 200;
}

}  // namespace ambrel::importstuff
