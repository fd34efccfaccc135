#pragma once

#include "capture/Grabber.h"

#include <QImage>
#include <QRect>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>

namespace ambrel::ui {

// An offscreen world that could not be made; its message box has been shown already.
class GWorldError : public std::runtime_error {
public:
    GWorldError() : std::runtime_error("") {}
};

// A rectangle as the grabber's records hold it: top, left, bottom, right.
struct BoundsRect {
    int top = 0, left = 0, bottom = 0, right = 0;
    friend bool operator==(const BoundsRect&, const BoundsRect&) = default;
};

// What a world's pixels are, for those who read them.
struct ImageDescription {
    int width = 0;
    int height = 0;
    std::int32_t pixelFormat = 0;  // a four-character code
    int depth = 0;                 // bits a pixel
};

// The view of a pixel area as image routines take it.
struct PixelBufferRecord {
    void* data = nullptr;
    int height = 0;
    int width = 0;
    int rowBytes = 0;
};

// The capture canvas's pixel buffer: a world of its own (32-bit ARGB, or a pixel format named by a
// four-character code), or the surface of a window, or a picture's own pixels; and the area of it
// that matters. A buffer never owns a world that it wraps.
class GWorldWrapper {
public:
    // A new 32-bit world of width by height at (0, 0), or at (left, top).
    GWorldWrapper(int areaWidth, int areaHeight);
    GWorldWrapper(int areaTop, int areaLeft, int areaWidth, int areaHeight);
    // A new world in the pixel format `format` ("ARGB", "BGRA", "RGBA" 32 bits; "2vuy", "yuvs",
    // "yuvu" 16 bits). A world that cannot be made shows "NewGWorld error" with the code and throws.
    GWorldWrapper(int areaTop, int areaLeft, int areaWidth, int areaHeight, QStringView pixelFormat);
    GWorldWrapper(int areaWidth, int areaHeight, QStringView pixelFormat);
    // Over a window's surface, at the given place in it.
    GWorldWrapper(int areaTop, int areaLeft, int areaWidth, int areaHeight,
                  std::shared_ptr<capture::DrawingWorld> window);
    // Over a picture's pixels: what is drawn into the buffer is drawn into the picture.
    explicit GWorldWrapper(QImage& picture);

    void LockPixels();
    void UnlockPixels();
    bool locked() const { return locks_ > 0; }

    // A new 32-bit picture of width by height holding the buffer's pixels, copied as they lie.
    QImage CopyToPicture() const;
    BoundsRect GetRect() const;
    std::optional<ImageDescription> GetImageDescription() const;
    QImage* GetPixMap() const;
    unsigned char* GetBaseAddress() const;
    int GetRowBytes() const;
    // height × bytes per row, as a 32-bit product.
    std::int32_t GetDataSize() const;
    PixelBufferRecord getvImageBuffer() const;

    std::shared_ptr<capture::DrawingWorld> handle;
    int width = 0;
    int height = 0;
    int top = 0;
    int left = 0;
    QString format = QStringLiteral("rgba");
    bool masked = false;

private:
    void makeWorld(int worldTop, int worldLeft, int worldWidth, int worldHeight, std::int32_t pixelFormat);

    int locks_ = 0;
    std::int32_t pixelFormat_ = 0;
};

}  // namespace ambrel::ui
