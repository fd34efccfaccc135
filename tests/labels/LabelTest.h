#pragma once

#include "data/Connections.h"
#include "labels/DetachedWindow.h"
#include "labels/Layout.h"
#include "labels/MemoryList.h"
#include "labels/Parselabels.h"
#include "labels/PrintJob.h"
#include "support/AppTest.h"
#include "support/QtPrinters.h"

#include <QImage>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace ambrel::testing {

// The fixture of the label engine's tests: AppTest with the plug-in loaded, a detached main window,
// a list for list jobs and a job for the parts of one.
class LabelTest : public AppTest {
protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    parselabels::DetachedWindow& window() { return *window_; }

    // Writes a layout file (lines joined by CR) and names it for the next job.
    QString useLayout(const QStringList& lines, const QString& name = QStringLiteral("Layout"));
    // The embedded databases of a first start (items, users, locations, log), made empty.
    void makeDatabases();
    // Inserts an item whose columns itemfield0 onward take the values.
    void addItem(const QStringList& columns);
    void addUser(const QStringList& columns);
    void execute(const QString& database, const QString& statement, const QVariantList& values = {});

    // A list job's rows.
    QList<QStringList> listRows(QString query = {});
    // A job drawn on a white picture at 72 dots per inch (one pixel a point).
    QImage render(parselabels::OutputMode mode, int widthPoints, int heightPoints, QString query = {});
    // The layout named for the next job, as the engine reads it.
    static parselabels::Layout namedLayout();
    // A job of that layout drawn into a PDF file of pages of the given size (millimetres, no
    // margins), the painter in points as on the page printer road.
    parselabels::PrintJob renderPdf(const QString& file, double widthMm, double heightMm, parselabels::OutputMode mode,
                                    int firstPage = 0, int lastPage = 0);
    // A page of a PDF file as a picture, through poppler's pdftoppm.
    static QImage pdfPage(const QString& file, int page, int dotsPerInch);
    // The text of a page of a PDF file, through poppler's pdftotext.
    static QString pdfText(const QString& file, int page);
    // The number of pages of a PDF file, through poppler's pdfinfo.
    static int pdfPageCount(const QString& file);
    // Saves a picture for looking at into the build's picture folder.
    static QString savePicture(const QImage& picture, const QString& name);

    std::shared_ptr<parselabels::DetachedWindow> window_;
    parselabels::MemoryList list_;
    parselabels::PrintJob job_;
};

// Millimetres at one pixel a point.
inline int mmPixels(double mm) { return int(mm / 25.4 * 72); }

// Whether the pixel is dark (ink), light or of the given colour.
bool dark(const QImage& image, int x, int y);

}  // namespace ambrel::testing
