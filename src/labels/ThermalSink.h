#pragma once

#include <QImage>
#include <QString>

// What a print job hands the thermal printer, one call per part of a label: its start, each text
// and barcode, the whole label as a picture (picture output), and its end with the copies wanted.
// The printer's driver turns them into its command language.
namespace ambrel::parselabels {

// The thermal printer's settings window as a print reads it: each control's text, by the
// control's name, with the window's first values.
struct ThermalSettings {
    QString resolution = QStringLiteral("300");  // dots per inch, as listed or typed
    QString width1 = QStringLiteral("76");       // label width, mm
    QString FeedLength = QStringLiteral("52");   // label length, mm
    QString copies = QStringLiteral("1");        // prints of each label
    QString gport;                               // the print queue
    QString make = QStringLiteral("Orvandel");   // the printer make, which names its language
    // The labels of the run that print, counted from 1 (both included); a last below 1 prints all.
    QString labelFrom = QStringLiteral("1");
    QString labelTo = QStringLiteral("1");
    QString density = QStringLiteral("13");
    QString prspeed = QStringLiteral("3");              // inches a second
    QString sensing = QStringLiteral("Gap");            // "Plain Paper", "Gap" or "Mark"
    QString Gap = QStringLiteral("2");                  // gap or mark length, mm
    QString adjust = QStringLiteral("0");               // mark offset, mm, signed
    QString type = QStringLiteral("Thermal Transfer");  // or "Direct Thermal", "Ignore"
    QString peeler = QStringLiteral("0");
    QString cutter = QStringLiteral("0");
    QString orientation = QStringLiteral("Normal");   // or "Rotated"
    QString DMsens = QStringLiteral("Edge sensing");  // or "Continuous paper"
    QString medadj;                                   // media darkness, -30 to 30
    QString defaultfont;                              // a printer font's letter or digit
    QString logit = QStringLiteral("Printer");        // or "Log ('Printlog')"
    QString Pauselength = QStringLiteral("0");        // ticks after each write
};

struct ThermalLabelStart {
    QString width;  // mm, as the settings hold them
    QString length;
    int graphicsMode = 0;  // 0 for commands, else a picture follows
    int number = 0;        // the label's number in the run, from 1
};

struct ThermalText {
    int x = 0;         // left edge, dots
    int y = 0;         // foot of the first line, dots
    int size = 0;      // points
    QString text;      // lines separated by CR
    int rotation = 0;  // degrees
    double scale = 1;  // dots per point
    int lineGap = 0;   // dots between two lines beyond the font's own line height
};

struct ThermalBarcode {
    int x = 0;       // left of the bars, dots
    int y = 0;       // top of the bars
    QString height;  // mm, as the layout writes it
    int narrow = 0;  // narrow bar, dots
    QString symbology;
    bool readable = false;  // the human-readable text printed with the bars, as on a page
    QString data;
    int rotation = 0;
};

struct ThermalPicture {
    QImage label;  // one bit a dot, the size of the label
};

struct ThermalLabelEnd {
    QString copies;  // as the settings hold it
};

class ThermalSink {
public:
    virtual ~ThermalSink();
    virtual void labelStart(const ThermalLabelStart& start) = 0;
    virtual void text(const ThermalText& text) = 0;
    virtual void barcode(const ThermalBarcode& barcode) = 0;
    virtual void picture(const ThermalPicture& picture) = 0;
    virtual void labelEnd(const ThermalLabelEnd& end) = 0;
};

}  // namespace ambrel::parselabels
