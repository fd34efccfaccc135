#pragma once

#include <QString>

namespace ambrel::ui {

class mobilewindow;

// What the handheld reader window hands on to the batch processing and the stock routines, which are
// built apart from it. The window gives them its scans (mobilewindow::scannedLines, one
// handheld::ScanRow a line: handheld::readScanLine), its due-back date and discount, its status
// line and the date and time of the line being booked (gbdate, gbtime); the batch methods close
// the window themselves where they do so. Until they are installed, each says that it is not there.
class ReaderBatch {
public:
    virtual ~ReaderBatch();

    // The scans booked out to a picked user (1) or in (0). True when the
    // batch ran, so that its completion message follows.
    virtual bool batchbooking(mobilewindow& window, int direction);
    // The time-stamped scans booked as processes (1) or attendance (0).
    virtual bool timedbatchprocess(mobilewindow& window, int kind);
    // The scanned codes imported with the internet lookup (0) or as NEW
    // items (1).
    virtual bool itemautoimport(mobilewindow& window, int mode);
    // Every line of the box looked up whole with the internet lookup; the codes not found are left
    // in the box.
    virtual void missingcomps(mobilewindow& window);
    // The scans into the point-of-sale sale.
    virtual void batchinout(mobilewindow& window);
    // Stock counts added and removed, and scanned kits checked against their component lists (the
    // two kinds of check), from a scan file in the application folder (the window's hand-over
    // file); with an empty name the operator picks one.
    virtual void updatecounts(const QString& file);
    virtual void removecounts(const QString& file);
    virtual void checkcomponents(const QString& file);
    virtual void checkcomponents2(const QString& file);
};

ReaderBatch& readerBatch();
void setReaderBatch(ReaderBatch* batch);  // not owned; nullptr gives the one that says it is not there

}  // namespace ambrel::ui
