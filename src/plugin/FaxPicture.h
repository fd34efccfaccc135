#pragma once

#include "plugin/FaxDecoder.h"

#include <QString>

class QPainter;

namespace ambrel::barcodes {

// The drawing side of the fax decoder: each black run becomes a horizontal line on the painter,
// scaled from fax pixels to drawing units, and the rows are counted.
class FaxPicture : public FaxDecoder::Sink {
public:
    enum Option {
        CountOnly = 0,
        DrawOnce = 1,
        DrawTwice = 2,  // every fax row on two adjacent drawing rows
    };

    static constexpr int kColumns = 1728;
    static constexpr int kLastRow = 2155;

    FaxPicture(QPainter* painter, double scale, int option);

    // Draws the page in the file; the result is the row counter, or -1 when the file cannot be
    // opened. `scale` is read as the leading number of the text; a scale beyond what a paint
    // device draws is taken at the largest one that it does.
    static int decodeFile(QPainter* painter, const QString& path, const QByteArray& scale, int option);

    int rows() const { return row_; }

    void whiteRun(int pixels) override;
    void blackRun(int pixels) override;
    void newRow() override;
    bool finished() const override { return finished_; }

private:
    int units(double pixels) const { return static_cast<int>(pixels * scale_); }

    QPainter* painter_;
    double scale_;
    int option_;
    int pixel_ = 0;
    int row_ = 0;
    bool finished_ = false;
};

}  // namespace ambrel::barcodes
