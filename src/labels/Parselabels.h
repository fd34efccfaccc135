#pragma once

#include "labels/Layout.h"

#include <QString>

// The label and report engine's module state: only what lasts from one print job to the next. A
// job's own state is its PrintJob, made for the job and handed to every part that works on it.
namespace ambrel::parselabels {

class LabelList;

// What a job makes of the layout.
enum class OutputMode {
    Print = 2,     // a page printer, or the thermal printer
    Screen = -1,   // the preview on the reports page and the designer's canvas
    CsvFile = -2,  // a comma-separated file
    List = -3,     // rows of the record list
    TabFile = -4,  // a tab-separated file
};
// The export modes collect the texts of text and barcode elements instead of drawing them.
inline bool collects(OutputMode mode) { return int(mode) < -1; }

// Where text and barcode elements go while a job runs.
enum class ThermalOutput {
    Normal = 0,    // drawn on the painter: screen, page printer, list or file
    Bitmap = 1,    // drawn into a thermal label's picture, which goes to the printer whole
    Commands = 2,  // thermal printer commands
};

enum class SerialMode { Records = 0, Serials = 1, UsedUp = 2 };

// Which block of the layout a renderer call draws.
enum class Band { Body = 0, Header = 1, Footer = 2 };

inline constexpr int kSlots = 101;  // totals, calculations and export texts: 0 to 100
inline constexpr int kRelationshipSlots = 28;

// The module's values, each with the default of a fresh start written here once.
struct Globals {
    QString labellayoutname;        // path of the layout file
    Layout savetemplate;            // the layout being edited; drawn instead of the file in edit mode
    bool editmode = false;          // the reports page's canvas edits savetemplate
    LabelList* templist = nullptr;  // the list that list jobs fill
    bool indraw = false;            // a job is running: no second one starts
    QString printsettings;          // the page set-up kept for the run

    // The layout folder and the category chosen in the layout lists.
    QString lpath2;
    QString labelfolder;
};

inline Globals globals;

// The module's names for its values, as the rest of the program uses them.
inline QString& labellayoutname = globals.labellayoutname;
inline Layout& savetemplate = globals.savetemplate;
inline bool& editmode = globals.editmode;
inline LabelList*& templist = globals.templist;
inline bool& indraw = globals.indraw;
inline QString& printsettings = globals.printsettings;
inline QString& lpath2 = globals.lpath2;
inline QString& labelfolder = globals.labelfolder;

// Back to the state of a fresh start.
void resetState();

}  // namespace ambrel::parselabels
