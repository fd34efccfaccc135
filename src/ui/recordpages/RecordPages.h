#pragma once

#include <QString>

#include <functional>

namespace ambrel::ui {

class main;

// What the record pages ask of subsystems built apart from them; each call starts empty and is
// filled when the program starts (an empty call does nothing).
struct RecordPageCalls {
    // The internet lookup of a code into the item page on screen, with its own busy window and
    // messages; it returns when the lookup has ended.
    std::function<void(const QString& code)> ilookup;
    // The internet lookup of every new item that has no description yet.
    std::function<void()> ilookupallnew;
    // The depreciation schedule of the item on screen into the depreciation page's label.
    std::function<void(main&)> calcdepreciation;
};

RecordPageCalls& recordPageCalls();

// Installs the record pages' behaviour: the window methods of MainServices::records and the
// handlers of the record pages', the record list's, the find strip's, the import wizard's
// option and the top strip's controls.
void installRecordPages();

}  // namespace ambrel::ui
