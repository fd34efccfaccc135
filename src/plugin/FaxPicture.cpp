#include "plugin/FaxPicture.h"

#include "platform/Numbers.h"

#include <QFile>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace ambrel::barcodes {

namespace {

// Paint devices draw within 16-bit coordinates: the page's farthest point stays inside them, and
// no product of a run and the scale leaves the integer range.
constexpr double kLargestScale = 32767.0 / (FaxPicture::kLastRow + 3);

double drawableScale(double scale) {
    if (std::isnan(scale)) return 0;
    return std::clamp(scale, -kLargestScale, kLargestScale);
}

}  // namespace

FaxPicture::FaxPicture(QPainter* painter, double scale, int option)
    : painter_(painter), scale_(drawableScale(scale)), option_(option) {}

int FaxPicture::decodeFile(QPainter* painter, const QString& path, const QByteArray& scale, int option) {
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) return -1;
    FaxPicture picture(painter, platform::leadingNumber(QString::fromLatin1(scale)), option);
    FaxDecoder::decode(file, picture);
    return picture.rows();
}

void FaxPicture::whiteRun(int pixels) { pixel_ += pixels; }

void FaxPicture::blackRun(int pixels) {
    // Beyond the page's width black runs are neither drawn nor counted.
    if (pixel_ > kColumns) return;
    const bool draws = painter_ != nullptr && (option_ == DrawOnce || option_ == DrawTwice);
    if (draws) {
        const int x1 = units(pixel_ + 1);
        const int x2 = pixel_ + pixels > kColumns ? units(kColumns) : units(pixel_ + pixels + 1);
        const int y = units(row_ + 1);
        if (x2 >= x1) {
            painter_->drawLine(x1, y, x2, y);
            if (option_ == DrawTwice) painter_->drawLine(x1, y + 1, x2, y + 1);
        }
    }
    pixel_ += pixels;
}

void FaxPicture::newRow() {
    const int step = option_ == DrawTwice ? 2 : 1;
    // A short row advances the counter once more.
    if (pixel_ >= 1 && pixel_ < kColumns) row_ += step;
    pixel_ = 0;
    row_ += step;
    if (row_ > kLastRow) finished_ = true;
}

}  // namespace ambrel::barcodes
