#include "thermal/RasterLabel.h"

#include <cstring>

namespace ambrel::thermal {

namespace {

constexpr int kMostRowBytes = 255;
constexpr QRgb kBlack = 0xff000000;

bool isBlack(QRgb colour) { return (colour | 0xff000000) == kBlack; }

}  // namespace

platform::Result<QByteArray> rasterRows(const QImage& picture) {
    const int width = picture.width();
    const int height = picture.height();
    const int count = (width + 7) / 8;
    if (count > kMostRowBytes) {
        return platform::Result<QByteArray>::failure(
            QStringLiteral("The label picture is %1 dots wide; the printer takes pictures of at most %2 dots.")
                .arg(width)
                .arg(kMostRowBytes * 8));
    }
    // The bits past the width in the last byte of a row are white.
    const auto lastMask = static_cast<uchar>(width % 8 == 0 ? 0xff : 0xff << (8 - width % 8));

    // A one-bit picture whose colours are black and another is copied a byte at a time (inverted
    // when black is its colour 0); any other picture is read dot by dot.
    const QList<QRgb> colours = picture.colorTable();
    const bool mono = picture.format() == QImage::Format_Mono && colours.size() == 2 &&
                      isBlack(colours.at(0)) != isBlack(colours.at(1));
    const bool inverted = mono && isBlack(colours.at(0));
    const QImage converted = mono ? QImage() : picture.convertToFormat(QImage::Format_RGB32);

    QByteArray out;
    out.resize(qsizetype(height) * (count + 3) + 2);
    char* at = out.data();
    for (int y = 0; y < height; ++y) {
        *at++ = 'G';
        *at++ = char(count);
        auto* row = reinterpret_cast<uchar*>(at);
        if (count == 0) {
            // no dots
        } else if (mono) {
            std::memcpy(row, picture.constScanLine(y), std::size_t(count));
            if (inverted) {
                for (int i = 0; i < count; ++i) row[i] = uchar(~row[i]);
            }
        } else {
            const auto* dots = reinterpret_cast<const QRgb*>(converted.constScanLine(y));
            std::memset(row, 0, std::size_t(count));
            for (int x = 0; x < width; ++x) {
                if (isBlack(dots[x])) row[x / 8] |= uchar(0x80 >> (x % 8));
            }
        }
        if (count > 0) row[count - 1] &= lastMask;
        at += count;
        *at++ = '\r';
    }
    *at++ = 'E';
    *at++ = '\r';
    return out;
}

}  // namespace ambrel::thermal
