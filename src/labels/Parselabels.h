#pragma once

#include "data/Connections.h"

#include <QImage>
#include <QString>
#include <QVariantList>

#include <array>

// The state of one print job of the label and report engine, shared by the driver, the band
// renderer and the field formatters as the module variables of "parselabels". Only one job runs
// at a time (indraw), on the event loop; nothing is locked.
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
    Bitmap = 1,    // drawn into a thermal label's picture
    Commands = 2,  // thermal printer commands
};

enum class SerialMode { Records = 0, Serials = 1, UsedUp = 2 };

// Which block of the layout a renderer call draws.
enum class Band { Body = 0, Header = 1, Footer = 2 };

inline constexpr int kSlots = 101;  // totals, calculations and export texts: 0 to 100
inline constexpr int kRelationshipSlots = 28;

// Set by the callers of the driver.
inline QString labellayoutname;  // path of the layout file
inline QString savetemplate;     // the layout being edited; drawn instead of the file in edit mode
inline bool editmode = false;
inline bool onscreen = false;          // the job draws on the reports page's preview
inline LabelList* templist = nullptr;  // the list that list jobs fill
inline bool indraw = false;            // a job is running

// The label definition line.
inline double ltop = 0;
inline double lleft = 0;
inline double lwidth = 0;
inline double lheight = 0;
inline int lacross = 0;
inline int ldown = 0;
inline int pagewidth = 0;
inline int pageheight = 0;
inline QString lsqlstr;          // the layout's query, its placeholders turned into "?"
inline QVariantList lsqlvalues;  // the values of those "?", in order
inline QString currentdbstr;     // the configured database name, or a CSV file's path
inline SerialMode serialnumbermode = SerialMode::Records;

// Data source and position.
inline bool iscsv = false;
inline databaseutils::Connection globd;
inline QString serialstring;  // the serial number being printed, zero-padded
inline std::array<QString, kRelationshipSlots> relationships;
inline int spage = 0;
inline int epage = 0;
inline int ipage = 0;
inline int nacross = 0;
inline int ndown = 0;
inline int printheight = 0;  // printable page height in points (page printer road)
inline QString printsettings;

// Counts, totals and line calculations.
inline QString globcount;
inline std::array<QString, kSlots> globtotal;
inline int gcalc = 0;
inline QString linecalcs;
inline std::array<double, kSlots> dd{};

// Output device.
inline ThermalOutput thermalout = ThermalOutput::Normal;
inline double scaler = 0.0;

// The texts one label hands to an export row.
inline std::array<QString, kSlots> itemtext;
inline int linenumitems = 0;

// The label engine's own picture slot: picture elements put what they drew here, so that printing
// never changes the picture of the record on screen.
inline QImage currentpicture;

// The layout folder and the category chosen in the layout lists.
inline QString lpath2;
inline QString labelfolder;

// Thermal commands and printed pages go out only for the pages (labels) of the print range.
inline bool pageInRange() { return ipage >= spage && ipage <= epage; }

// Back to the state of a fresh start (tests).
void resetState();

}  // namespace ambrel::parselabels
