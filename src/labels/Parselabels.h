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

// The module's values, each with the default of a fresh start written here once.
struct Globals {
    // Set by the callers of the driver.
    QString labellayoutname;  // path of the layout file
    QString savetemplate;     // the layout being edited; drawn instead of the file in edit mode
    bool editmode = false;
    bool onscreen = false;          // the job draws on the reports page's preview
    LabelList* templist = nullptr;  // the list that list jobs fill
    bool indraw = false;            // a job is running

    // The label definition line.
    double ltop = 0;
    double lleft = 0;
    double lwidth = 0;
    double lheight = 0;
    int lacross = 0;
    int ldown = 0;
    int pagewidth = 0;
    int pageheight = 0;
    QString lsqlstr;          // the layout's query, its placeholders turned into "?"
    QVariantList lsqlvalues;  // the values of those "?", in order
    QString currentdbstr;     // the configured database name, or a CSV file's path
    SerialMode serialnumbermode = SerialMode::Records;

    // Data source and position.
    bool iscsv = false;
    databaseutils::Connection globd;
    QString serialstring;  // the serial number being printed, zero-padded
    std::array<QString, kRelationshipSlots> relationships;
    int spage = 0;
    int epage = 0;
    int ipage = 0;
    int nacross = 0;
    int ndown = 0;
    int printheight = 0;  // printable page height in points (page printer road)
    QString printsettings;

    // Counts, totals and line calculations.
    QString globcount;
    std::array<QString, kSlots> globtotal;
    int gcalc = 0;
    QString linecalcs;
    std::array<double, kSlots> dd{};

    // Output device.
    ThermalOutput thermalout = ThermalOutput::Normal;
    double scaler = 0.0;

    // The texts one label hands to an export row.
    std::array<QString, kSlots> itemtext;
    int linenumitems = 0;

    // The label engine's own picture slot: picture elements put what they drew here, so that
    // printing never changes the picture of the record on screen.
    QImage currentpicture;

    // The layout folder and the category chosen in the layout lists.
    QString lpath2;
    QString labelfolder;
};

inline Globals globals;

// The module's names for its values, as the rest of the program uses them.
inline QString& labellayoutname = globals.labellayoutname;
inline QString& savetemplate = globals.savetemplate;
inline bool& editmode = globals.editmode;
inline bool& onscreen = globals.onscreen;
inline LabelList*& templist = globals.templist;
inline bool& indraw = globals.indraw;
inline double& ltop = globals.ltop;
inline double& lleft = globals.lleft;
inline double& lwidth = globals.lwidth;
inline double& lheight = globals.lheight;
inline int& lacross = globals.lacross;
inline int& ldown = globals.ldown;
inline int& pagewidth = globals.pagewidth;
inline int& pageheight = globals.pageheight;
inline QString& lsqlstr = globals.lsqlstr;
inline QVariantList& lsqlvalues = globals.lsqlvalues;
inline QString& currentdbstr = globals.currentdbstr;
inline SerialMode& serialnumbermode = globals.serialnumbermode;
inline bool& iscsv = globals.iscsv;
inline databaseutils::Connection& globd = globals.globd;
inline QString& serialstring = globals.serialstring;
inline std::array<QString, kRelationshipSlots>& relationships = globals.relationships;
inline int& spage = globals.spage;
inline int& epage = globals.epage;
inline int& ipage = globals.ipage;
inline int& nacross = globals.nacross;
inline int& ndown = globals.ndown;
inline int& printheight = globals.printheight;
inline QString& printsettings = globals.printsettings;
inline QString& globcount = globals.globcount;
inline std::array<QString, kSlots>& globtotal = globals.globtotal;
inline int& gcalc = globals.gcalc;
inline QString& linecalcs = globals.linecalcs;
inline std::array<double, kSlots>& dd = globals.dd;
inline ThermalOutput& thermalout = globals.thermalout;
inline double& scaler = globals.scaler;
inline std::array<QString, kSlots>& itemtext = globals.itemtext;
inline int& linenumitems = globals.linenumitems;
inline QImage& currentpicture = globals.currentpicture;
inline QString& lpath2 = globals.lpath2;
inline QString& labelfolder = globals.labelfolder;

// Thermal commands and printed pages go out only for the pages (labels) of the print range.
inline bool pageInRange() { return ipage >= spage && ipage <= epage; }

// Back to the state of a fresh start (tests).
void resetState();

}  // namespace ambrel::parselabels
