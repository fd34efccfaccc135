#pragma once

#include <QString>

#include <functional>

class QPrinter;

namespace ambrel::parselabels {

// Prints the layout named by labellayoutname on a page printer: the page set-up kept for the run,
// the preferred queue ("defaultprinter") made the system's default first, and the print dialog
// unless "hideprintdialog" is on (the Alt key held brings it back). Layout positions count from
// the paper's corner; the page set-up's margins hold the print (the page drawn inside them,
// narrower where they leave less than the paper's width, rows past the bottom margin on the next
// page). A cancelled dialog, or no printer, prints nothing.
void printerprintlabel();
// The page set-up dialog on the kept set-up (no margins until the operator sets some); a confirmed
// dialog keeps its choices for the run.
void doprintersetup();
// Holds the program for the ticks (1/60 second each); no event runs meanwhile.
void Delay(int ticks);

// The kept page set-up as text, and back onto a printer.
QString printerSettingsText(const QPrinter& printer);
void applyPrinterSettings(QPrinter& printer, const QString& text);

// Test seam: whether the Alt key is held (nullptr: the keyboard's state).
void setAltKeyForTests(std::function<bool()> held);

}  // namespace ambrel::parselabels
