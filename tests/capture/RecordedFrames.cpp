/*
 * Builds test frames in the layouts webcams use and measures how far a decoded frame lies from its
 * source. A picture is drawn, packed as YUYV or JPEG bytes and handed to the code under test; the
 * decoded result is then compared with the same picture. The functions share no state, so a frame
 * depends only on the arguments it is made from.
 */
#include "RecordedFrames.h"

#include <QBuffer>
#include <QColor>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace ambrel::capture::test {

QImage testPicture(int width, int height) {
    static constexpr std::array<QRgb, 6> kColours = {0xffd02020, 0xff20c040, 0xff2040e0,
                                                     0xfff0f0f0, 0xff202020, 0xffe0c020};
    QImage picture(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The colour moves on by one for each block to the right or down, so neighbours
            // differ: pixel (40, 20) lies in column 2, row 1 and takes colour 3, the near white.
            picture.setPixel(x, y, kColours[static_cast<std::size_t>((x / 16 + y / 16) % 6)]);
        }
    }
    return picture;
}

// The width must be even, since each step reads the pixel at x + 1. The two pixels of a pair keep
// their own luma and share the chroma of their mean colour.
QByteArray yuyvFrame(const QImage& picture) {
    QByteArray frame;
    frame.reserve(static_cast<qsizetype>(picture.width()) * picture.height() * 2);
    // Rounding comes before the limit: pure blue gives Cb 128 + 127.5 = 255.5, which rounds to 256
    // and is held at 255 instead of wrapping to 0.
    const auto clamp = [](double v) { return static_cast<char>(std::clamp(static_cast<int>(std::lround(v)), 0, 255)); };
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); x += 2) {
            const QColor a = picture.pixelColor(x, y), b = picture.pixelColor(x + 1, y);
            const auto luma = [](const QColor& c) { return 0.299 * c.red() + 0.587 * c.green() + 0.114 * c.blue(); };
            const double r = (a.red() + b.red()) / 2.0, g = (a.green() + b.green()) / 2.0,
                         bl = (a.blue() + b.blue()) / 2.0;
            frame.append(clamp(luma(a)));
            frame.append(clamp(128 - 0.168736 * r - 0.331264 * g + 0.5 * bl));
            frame.append(clamp(luma(b)));
            frame.append(clamp(128 + 0.5 * r - 0.418688 * g - 0.081312 * bl));
        }
    }
    return frame;
}

QByteArray mjpegFrame(const QImage& picture, bool withHuffmanTables) {
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "JPEG", 95);
    if (withHuffmanTables) return jpeg;
    // Drop every DHT segment (FF C4, then a two-byte length that counts itself).
    QByteArray stripped = jpeg.left(2);
    qsizetype at = 2;
    while (at + 4 <= jpeg.size() && static_cast<unsigned char>(jpeg[at]) == 0xff) {
        const unsigned char marker = static_cast<unsigned char>(jpeg[at + 1]);
        if (marker == 0xda) break;  // start of scan: the rest is picture data
        const int length = (static_cast<unsigned char>(jpeg[at + 2]) << 8) | static_cast<unsigned char>(jpeg[at + 3]);
        if (marker != 0xc4) stripped.append(jpeg.mid(at, length + 2));
        // The length leaves out the two marker bytes, so a segment of length 31 moves on by 33.
        at += length + 2;
    }
    stripped.append(jpeg.mid(at));
    return stripped;
}

int largestDifference(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return -1;
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QColor p = a.pixelColor(x, y), q = b.pixelColor(x, y);
            largest = std::max(
                {largest, std::abs(p.red() - q.red()), std::abs(p.green() - q.green()), std::abs(p.blue() - q.blue())});
        }
    }
    return largest;
}

double meanDifference(const QImage& a, const QImage& b) {
    // A huge value makes a check for a small difference fail on a wrong size; a null picture would
    // otherwise divide by zero.
    if (a.size() != b.size() || a.isNull()) return 1e9;
    double sum = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QColor p = a.pixelColor(x, y), q = b.pixelColor(x, y);
            sum += std::abs(p.red() - q.red()) + std::abs(p.green() - q.green()) + std::abs(p.blue() - q.blue());
        }
    }
    return sum / (3.0 * a.width() * a.height());
}

}  // namespace ambrel::capture::test
