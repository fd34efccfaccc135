#pragma once

namespace ambrel::ui {

class MainWindow;

// What the handheld readers and the stock counts provide to the main window. Every default does
// nothing.
class HandheldCommands {
public:
    virtual ~HandheldCommands() = default;

    // Called with no file: the operator picks a count file, whose counts are added to (or taken from) the items' stock.
    virtual void updatecounts(MainWindow&) {}
    virtual void removecounts(MainWindow&) {}
    // Called with no file: the operator picks a scanned file, which is compared with the component lists.
    virtual void checkcomponents(MainWindow&) {}
    // The key table that types scans into other programs.
    virtual void initkeycodes(MainWindow&) {}
    // The handheld reader's exchange that the transfer state asks for, carried on.
    virtual void serialport(MainWindow&) {}
    // The serial ports that the system lists, counted and passed over.
    virtual void portload(MainWindow&) {}
};

}  // namespace ambrel::ui
