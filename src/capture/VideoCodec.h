#pragma once

#include "capture/CaptureCodes.h"
#include "capture/CaptureDevices.h"

#include <QByteArray>
#include <QImage>
#include <QSize>

#include <cstdint>
#include <memory>
#include <span>

// Compressing frames for recording and decompressing them again for a preview, through FFmpeg's
// libavcodec, loaded by the first encoder or decoder opened (FfmpegLibraries.h).
namespace ambrel::capture {

// A video channel's compression settings. Qualities run from 0 (least) to 1024 (lossless), 512 being
// normal; the key frame rate is the most frames between two key frames (0: the compressor's choice).
struct VideoCompression {
    std::int32_t type = 0;  // a compressor's four-character code; 0 means the default, "jpeg"
    int depth = 0;          // 0 the compressor's own; 16, 24, 32 colour; 34, 36, 40 grey of 2, 4, 8 bits
    int spatialQuality = 512;
    int temporalQuality = 512;
    int keyFrameRate = 0;
    friend bool operator==(const VideoCompression&, const VideoCompression&) = default;
};

// What a channel's samples are: for video the compressor, its frame size and depth (and the
// compressor's own set-up bytes); for sound the format of its sample frames.
struct SampleDescription {
    MediaKind kind = MediaKind::Video;
    std::int32_t type = 0;  // compressor, or sound compression ("twos", "sowt", "raw ")
    int width = 0, height = 0, depth = 0;
    QByteArray setup;
    int channels = 0, sampleSize = 0;
    std::uint32_t rate = 0;  // unsigned 16.16 samples per second
};

// The largest frame that a capture device or a movie of this program makes: cameras are asked for
// 640 by 480 and answer with their nearest size, movies are recorded at a canvas's size, and a 4K
// camera's frames fit either way. A record size or a frame beyond it (as its header declares it)
// is refused with kFrameTooLarge before anything is decoded or allocated for it.
inline constexpr QSize kLargestFrame(4096, 4096);
bool withinLargestFrame(QSize size);

// The compressors offered: "jpeg" (JPEG pictures), "png " (PNG pictures), "raw " (uncompressed RGB),
// "mp4v" (MPEG-4 video with key and difference frames).
bool compressorKnown(std::int32_t type);
std::int32_t defaultCompressor();
bool depthKnown(int depth);
// The frame as a compressor of that depth sees it: grey of 4, 16 or 256 levels, or 5 bits a colour.
QImage atDepth(const QImage& frame, int depth);
// A quality of 0..1024 as the compressor's quantiser, 31 (coarsest) to 1 (finest).
int quantiserFor(int quality);

class VideoEncoder {
public:
    ~VideoEncoder();
    // An encoder for frames of `size`; the code says why none could be made (kFrameTooLarge for a
    // size beyond kLargestFrame, kNoFfmpeg where FFmpeg's libraries cannot be loaded).
    static std::unique_ptr<VideoEncoder> open(const VideoCompression& settings, QSize size, Code& code);
    // One frame (scaled to the encoder's size) into one compressed block; `key` tells a key frame.
    [[nodiscard]] Code encode(const QImage& frame, QByteArray& block, bool& key);
    QByteArray setup() const;
    QSize size() const { return size_; }
    const VideoCompression& settings() const { return settings_; }

    struct Codec;

private:
    VideoEncoder() = default;
    std::unique_ptr<Codec> codec_;
    VideoCompression settings_;
    QSize size_;
    qint64 frames_ = 0;
};

class VideoDecoder {
public:
    ~VideoDecoder();
    // A decoder for the description's frames; kFrameTooLarge for a frame size beyond kLargestFrame,
    // kNoFfmpeg where FFmpeg's libraries cannot be loaded.
    static std::unique_ptr<VideoDecoder> open(const SampleDescription& description, Code& code);
    // One compressed block into `picture` (32-bit, the frame's size); the picture is left as it was
    // when the block does not decompress, or declares a frame beyond kLargestFrame
    // (kFrameTooLarge).
    [[nodiscard]] Code decode(std::span<const std::uint8_t> block, QImage& picture);

private:
    VideoDecoder() = default;
    std::unique_ptr<VideoEncoder::Codec> codec_;
};

// Whether a compressed block of that compressor is a key frame (one that needs no frame before it).
bool keyFrame(std::int32_t type, std::span<const std::uint8_t> block);

// A failure code of FFmpeg as a code of the capture layer: its system error numbers and its own
// tags pass unchanged, so that describe() gives FFmpeg's words.
Code fromAv(int error);

}  // namespace ambrel::capture
