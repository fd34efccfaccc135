/*
 * Gives the capture code one handle on a block of pixels, whether newly allocated, a window's
 * surface or an existing picture. Each constructor ends with a DrawingWorld in handle and the
 * area's place and size in the public fields; the accessors read the pixels through handle and the
 * measures through those fields. New worlds all pass through makeWorld, which either leaves a
 * cleared, locked world or shows a message and throws.
 */
#include "ui/camera/GWorldWrapper.h"

#include "capture/CaptureCodes.h"
#include "capture/Components.h"
#include "platform/Responder.h"

#include <QPainter>

#include <array>
#include <cstring>

namespace ambrel::ui {

namespace {

struct PixelFormatRow {
    const char16_t* code;
    QImage::Format format;
};

// The pixel formats a world can be made in; the 16-bit ones hold two bytes a pixel as they come.
constexpr std::array<PixelFormatRow, 6> kPixelFormats = {{
    {u"ARGB", QImage::Format_ARGB32},
    {u"BGRA", QImage::Format_ARGB32},
    {u"RGBA", QImage::Format_ARGB32},
    {u"2vuy", QImage::Format_RGB16},
    {u"yuvs", QImage::Format_RGB16},
    {u"yuvu", QImage::Format_RGB16},
}};

const std::int32_t kArgb = capture::fourCharCode(u"ARGB");

// Looks the code up in the table; a format not listed gives nothing, which makeWorld turns into
// kNotSupported.
std::optional<QImage::Format> imageFormat(std::int32_t pixelFormat) {
    for (const PixelFormatRow& row : kPixelFormats) {
        if (capture::fourCharCode(row.code) == pixelFormat) return row.format;
    }
    return std::nullopt;
}

}  // namespace

GWorldWrapper::GWorldWrapper(int areaWidth, int areaHeight) : GWorldWrapper(0, 0, areaWidth, areaHeight) {}

GWorldWrapper::GWorldWrapper(int areaTop, int areaLeft, int areaWidth, int areaHeight) {
    makeWorld(areaTop, areaLeft, areaWidth, areaHeight, kArgb);
}

GWorldWrapper::GWorldWrapper(int areaTop, int areaLeft, int areaWidth, int areaHeight, QStringView pixelFormat) {
    makeWorld(areaTop, areaLeft, areaWidth, areaHeight, capture::fourCharCode(pixelFormat));
}

GWorldWrapper::GWorldWrapper(int areaWidth, int areaHeight, QStringView pixelFormat)
    : GWorldWrapper(0, 0, areaWidth, areaHeight, pixelFormat) {}

// Shares the window's world instead of allocating one, so drawing here lands on that surface. A
// null window leaves the buffer unlocked, and the pointer accessors return null.
GWorldWrapper::GWorldWrapper(int areaTop, int areaLeft, int areaWidth, int areaHeight,
                             std::shared_ptr<capture::DrawingWorld> window)
    : handle(std::move(window)),
      width(areaWidth),
      height(areaHeight),
      top(areaTop),
      left(areaLeft),
      pixelFormat_(kArgb) {
    LockPixels();
}

// The view holds a bare address: the picture must outlive this buffer and keep its pixel storage
// meanwhile.
GWorldWrapper::GWorldWrapper(QImage& picture) : width(picture.width()), height(picture.height()), pixelFormat_(kArgb) {
    handle = std::make_shared<capture::DrawingWorld>();
    // A view of the picture's own pixels (bits() makes them the picture's alone first).
    handle->pixels =
        QImage(picture.bits(), picture.width(), picture.height(), picture.bytesPerLine(), picture.format());
}

void GWorldWrapper::makeWorld(int worldTop, int worldLeft, int worldWidth, int worldHeight, std::int32_t pixelFormat) {
    top = worldTop;
    left = worldLeft;
    width = worldWidth;
    height = worldHeight;
    pixelFormat_ = pixelFormat;
    const std::optional<QImage::Format> image = imageFormat(pixelFormat);
    capture::Code code = image ? capture::kOk : capture::kNotSupported;
    auto world = std::make_shared<capture::DrawingWorld>();
    if (image) {
        // Negative sizes count as 0, and a QImage with a zero side is null, so an empty area fails
        // with kBadValue just as a failed allocation does.
        world->pixels = QImage(std::max(0, worldWidth), std::max(0, worldHeight), *image);
        if (world->pixels.isNull()) code = capture::kBadValue;
    }
    if (code != capture::kOk) {
        platform::responder().message(QStringLiteral("NewGWorld error") + QString::number(code));
        throw GWorldError();
    }
    // QImage leaves new pixels uninitialised; zero makes a 32-bit world fully transparent.
    world->pixels.fill(0);
    world->origin = QPoint(worldLeft, worldTop);
    handle = std::move(world);
    LockPixels();
}

void GWorldWrapper::LockPixels() {
    // Locks are counted, so each one needs its own unlock before locked() turns false; surplus
    // unlocks stop at zero.
    if (handle) ++locks_;
}

void GWorldWrapper::UnlockPixels() {
    if (handle && locks_ > 0) --locks_;
}

QImage GWorldWrapper::CopyToPicture() const {
    QImage picture(std::max(0, width), std::max(0, height), QImage::Format_ARGB32);
    if (picture.isNull() || !handle) return picture;
    picture.fill(0);
    const QImage& source = handle->pixels;
    // One copy of the rows as they lie, kept within both pixel areas.
    const qsizetype bytes = std::min(source.sizeInBytes(), picture.sizeInBytes());
    // Bytes are copied without conversion or regard to row length. A 640 by 480 world of 16 bits
    // holds 614,400 bytes, which fill the first 240 rows of the 1,228,800-byte picture; the rest
    // keeps the zeros from fill.
    std::memcpy(picture.bits(), source.constBits(), static_cast<std::size_t>(bytes));
    return picture;
}

// Bottom and right lie just past the area: top 10, left 20, width 100 and height 50 give (10, 20,
// 60, 120).
BoundsRect GWorldWrapper::GetRect() const { return {top, left, top + height, left + width}; }

std::optional<ImageDescription> GWorldWrapper::GetImageDescription() const {
    if (!handle || handle->pixels.isNull()) return std::nullopt;
    return ImageDescription{
        .width = width, .height = height, .pixelFormat = pixelFormat_, .depth = handle->pixels.depth()};
}

QImage* GWorldWrapper::GetPixMap() const { return handle ? &handle->pixels : nullptr; }

// The non-const bits() first detaches an image that shares its data with another QImage, so the
// address can change after such a copy; fetch it anew rather than keep it.
unsigned char* GWorldWrapper::GetBaseAddress() const { return handle ? handle->pixels.bits() : nullptr; }

int GWorldWrapper::GetRowBytes() const { return handle ? static_cast<int>(handle->pixels.bytesPerLine()) : 0; }

std::int32_t GWorldWrapper::GetDataSize() const {
    // Multiplied unsigned, so that a product too large wraps instead of being a signed overflow. A
    // 640 by 480 world of 32 bits gives 480 × 2560 = 1,228,800.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(height) * static_cast<std::uint32_t>(GetRowBytes()));
}

// The record borrows the pixels: its data pointer is good only while the world lives.
PixelBufferRecord GWorldWrapper::getvImageBuffer() const {
    return {.data = GetBaseAddress(), .height = height, .width = width, .rowBytes = GetRowBytes()};
}

}  // namespace ambrel::ui
