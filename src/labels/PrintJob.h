#pragma once

#include "data/Connections.h"
#include "labels/ElementSetup.h"
#include "labels/Parselabels.h"
#include "labels/ThermalSink.h"
#include "platform/Result.h"

#include <QImage>
#include <QString>
#include <QVariantList>

#include <array>
#include <functional>

namespace ambrel::parselabels {

class ExportStream;

// What the caller of a job decides.
struct JobSettings {
    OutputMode mode = OutputMode::Screen;
    // Points added to every position before scaling (the page printer's page offsets).
    int offsetX = 0;
    int offsetY = 0;
    // The pages a printed job outputs, as the print dialog chose them; a last page below 1 means all.
    int firstPage = 0;
    int lastPage = 0;
    std::function<void()> newPage;   // the target's next page (printers and PDF)
    int printHeight = 0;             // the printed page's height in points, for the footer
    int paperHeight = 0;             // the paper's whole height on that scale; 0: the printed page's
    bool onscreen = false;           // the reports page's preview: its scroll and grey cell outlines
    bool editMode = false;           // the designer's canvas: one framed cell a page
    LabelList* list = nullptr;       // the list that a list job fills and whose widths it sets
    ExportStream* stream = nullptr;  // the file of a CSV or tab job
    // The page of the record list that a list job fills.
    int firstRecord = 0;
    int recordLimit = 200;
    // The query run when the layout has none, with the values of its "?".
    QString query;
    QVariantList values;
    // The thermal printer: its output, its dots per point, and where the labels go.
    ThermalOutput thermal = ThermalOutput::Normal;
    double scale = 1;
    ThermalSink* sink = nullptr;
    ThermalSettings thermalSettings;
    QImage* labelPicture = nullptr;  // picture output: the label drawn, handed to the sink whole
};

// One print job: made for the job, handed to every part that works on it, and gone afterwards, so
// that nothing of one job reaches the next. Its values keep the names the engine gives them.
class PrintJob {
public:
    explicit PrintJob(JobSettings settings = {});

    JobSettings settings;
    OutputMode mode() const { return settings.mode; }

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
    databaseutils::OpenDatabase globd;
    QString serialstring;  // the serial number being printed, zero-padded
    std::array<QString, kRelationshipSlots> relationships;
    std::array<bool, kRelationshipSlots> relationshipInUse{};  // looked up now: never again within itself
    int spage = 0;
    int epage = 0;
    int ipage = 0;
    int nacross = 0;
    int ndown = 0;

    // Counts, totals and line calculations.
    QString globcount;
    std::array<QString, kSlots> globtotal;
    int gcalc = 0;
    QString linecalcs;
    std::array<double, kSlots> dd{};

    // Output device.
    ThermalOutput thermalout = ThermalOutput::Normal;
    double scaler = 1;

    // The texts one label hands to an export row.
    std::array<QString, kSlots> itemtext;
    int linenumitems = 0;

    // What picture elements drew last: printing never changes the picture of the record on screen.
    QImage currentpicture;

    // The labels laid out, one a cell of the grid: what a job gave its caller.
    int labels = 0;

    // What the job met that its caller is to tell (a job tells nothing itself, so that a preview
    // being painted never opens a message): why it printed nothing, and its notices.
    platform::Status outcome = platform::Status::success();
    // Adds what an operation of the job met: each message once, however many labels met it; a
    // failure makes the outcome a failure.
    void note(const platform::Status& met);

    // What each element line gives every label alike: its fields read and its fonts made once.
    ElementSetups setups;

    // Thermal commands and printed pages go out only for the pages (labels) of the print range.
    bool pageInRange() const { return ipage >= spage && ipage <= epage; }
    // The thermal printer takes commands: texts and barcodes go to it, graphics nowhere.
    bool commands() const { return thermalout == ThermalOutput::Commands; }
};

}  // namespace ambrel::parselabels
