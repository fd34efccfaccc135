/*
 * Compresses pictures into blocks and turns blocks back into pictures, one at a time, with
 * FFmpeg's codecs and its scaler. A small table ties each four-character code to a codec and a
 * pixel format, and both open functions start from it. They build the FFmpeg objects in a Codec
 * and hand it over only when complete, so a failure halfway frees what was made. Encoding goes
 * from depth reduction through scaling and pixel conversion to the codec; decoding runs the other
 * way, with frame sizes checked on opening and again when a block declares its own.
 */
#include "capture/VideoCodec.h"

#include "capture/Components.h"
#include "capture/FfmpegLibraries.h"

#include <algorithm>
#include <array>

namespace ambrel::capture {

namespace {

// The pixel format is what the encoder is fed; for raw video the decoder takes it from here too.
struct CompressorRow {
    const char16_t* type;
    AVCodecID codec;
    AVPixelFormat pixels;
};

// The first row is the default compressor.
const std::array<CompressorRow, 4> kCompressors = {{
    {u"jpeg", AV_CODEC_ID_MJPEG, AV_PIX_FMT_YUVJ420P},
    {u"png ", AV_CODEC_ID_PNG, AV_PIX_FMT_RGB24},
    {u"raw ", AV_CODEC_ID_RAWVIDEO, AV_PIX_FMT_RGB24},
    {u"mp4v", AV_CODEC_ID_MPEG4, AV_PIX_FMT_YUV420P},
}};

const CompressorRow* compressor(std::int32_t type) {
    // Zero stands for the first row here, while compressorKnown() refuses it.
    if (type == 0) return &kCompressors[0];
    for (const CompressorRow& row : kCompressors) {
        if (fourCharCode(row.type) == type) return &row;
    }
    return nullptr;
}

// The compressor's row where it is known and FFmpeg's libraries are there to run it; otherwise none,
// and `code` says which is missing.
const CompressorRow* usableCompressor(std::int32_t type, Code& code) {
    const CompressorRow* row = compressor(type);
    // An unknown type is reported before the libraries are consulted.
    code = row == nullptr ? kNotSupported : ffmpeg().loaded() ? kOk : kNoFfmpeg;
    return code == kOk ? row : nullptr;
}

// MPEG-4 frames start with a picture header (00 00 01 B6) whose next two bits say intra (00).
bool mpeg4KeyFrame(std::span<const std::uint8_t> block) {
    // The bound leaves room for the byte after the start code. A next byte of 0x10 gives 0 when
    // shifted, an intra picture; 0x50 gives 1, a predicted one. A block without a picture header
    // counts as no key frame.
    for (std::size_t i = 0; i + 4 < block.size(); ++i) {
        if (block[i] == 0 && block[i + 1] == 0 && block[i + 2] == 1 && block[i + 3] == 0xb6)
            return (block[i + 4] >> 6) == 0;
    }
    return false;
}

// FFmpeg asks for a frame's buffer once a block's header has declared its size, before it decodes
// anything into it: a frame beyond the largest is refused there, before its memory is taken.
int boundedBuffer(AVCodecContext* context, AVFrame* frame, int flags);

}  // namespace

// Shared by encoder and decoder. The free functions accept null pointers, so a Codec that was only
// partly filled can be destroyed at any point. The destructor calls through the loaded libraries,
// so a Codec is created only after usableCompressor() has succeeded.
struct VideoEncoder::Codec {
    const FfmpegLibraries& av = ffmpeg();
    AVCodecContext* context = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    SwsContext* scaler = nullptr;
    bool tooLarge = false;  // the decoder met a frame beyond kLargestFrame
    ~Codec() {
        av.sws_freeContext(scaler);
        av.av_packet_free(&packet);
        av.av_frame_free(&frame);
        av.avcodec_free_context(&context);
    }
};

namespace {

// Relies on VideoDecoder::open() having put the Codec in the context's opaque pointer. The coded
// size is checked as well because it can exceed the visible one. The flag lets decode() tell this
// refusal from other failures, as the error number alone would not.
int boundedBuffer(AVCodecContext* context, AVFrame* frame, int flags) {
    auto* codec = static_cast<VideoEncoder::Codec*>(context->opaque);
    if (!withinLargestFrame(QSize(frame->width, frame->height)) ||
        !withinLargestFrame(QSize(context->coded_width, context->coded_height))) {
        codec->tooLarge = true;
        return AVERROR(EINVAL);
    }
    return codec->av.avcodec_default_get_buffer2(context, frame, flags);
}

}  // namespace

// Only the upper bound is tested, per side: 4096 by 4096 passes, 4097 by 1 does not, and a zero or
// negative size passes.
bool withinLargestFrame(QSize size) {
    return size.width() <= kLargestFrame.width() && size.height() <= kLargestFrame.height();
}

Code fromAv(int error) { return error < 0 ? error : kOk; }

// Compressors other than MPEG-4 make every picture stand alone, so their blocks are key frames
// without being looked at; an unknown type is treated the same way.
bool keyFrame(std::int32_t type, std::span<const std::uint8_t> block) {
    const CompressorRow* row = compressor(type);
    return row == nullptr || row->codec != AV_CODEC_ID_MPEG4 || mpeg4KeyFrame(block);
}

bool compressorKnown(std::int32_t type) { return type != 0 && compressor(type) != nullptr; }

std::int32_t defaultCompressor() { return fourCharCode(kCompressors[0].type); }

bool depthKnown(int depth) {
    constexpr std::array<int, 7> kDepths = {0, 16, 24, 32, 34, 36, 40};
    return std::find(kDepths.begin(), kDepths.end(), depth) != kDepths.end();
}

QImage atDepth(const QImage& frame, int depth) {
    // Going through 5 bits a colour drops the low bits; the way back to 32 bits keeps one layout
    // for the steps that follow.
    if (depth == 16) return frame.convertToFormat(QImage::Format_RGB555).convertToFormat(QImage::Format_RGB32);
    if (depth < 34 || depth > 40) return frame;
    // Depth 34 gives 2 bits and 4 levels, depth 40 gives 8 bits and 256 levels.
    const int bits = depth - 32;
    const int levels = 1 << bits;
    QImage grey = frame.convertToFormat(QImage::Format_Grayscale8);
    for (int y = 0; y < grey.height(); ++y) {
        // The scanLine() call detaches the image, so a frame that was already greyscale is not
        // changed for the caller.
        uchar* line = grey.scanLine(y);
        // Each value falls to its level and is spread over 0 to 255 again: at 16 levels, 100
        // becomes level 6 and then 102. The top level stays full white.
        for (int x = 0; x < grey.width(); ++x)
            line[x] = static_cast<uchar>((line[x] * levels / 256) * 255 / (levels - 1));
    }
    return grey.convertToFormat(QImage::Format_RGB32);
}

int quantiserFor(int quality) {
    const int q = std::clamp(quality, 0, 1024);
    // Quality 0 gives 31, 512 gives 31 - 15 = 16, and 1024 gives 1.
    return std::clamp(31 - q * 30 / 1024, 1, 31);
}

// Defaulted here, where Codec is a complete type, because the header only declares it.
VideoEncoder::~VideoEncoder() = default;

std::unique_ptr<VideoEncoder> VideoEncoder::open(const VideoCompression& settings, QSize size, Code& code) {
    const CompressorRow* row = usableCompressor(settings.type, code);
    if (row == nullptr) return nullptr;
    if (!withinLargestFrame(size)) {
        code = kFrameTooLarge;
        return nullptr;
    }
    const FfmpegLibraries& av = ffmpeg();
    const AVCodec* found = av.avcodec_find_encoder(row->codec);
    if (found == nullptr || size.width() < 2 || size.height() < 2) {
        code = found == nullptr ? kNotSupported : kBadValue;
        return nullptr;
    }
    std::unique_ptr<VideoEncoder> encoder(new VideoEncoder);
    encoder->settings_ = settings;
    // Odd sides are rounded down, 641 to 640, since 4:2:0 formats halve the colour planes both
    // ways. Sides under 2 were refused above as they would become 0.
    encoder->size_ = QSize(size.width() & ~1, size.height() & ~1);
    auto codec = std::make_unique<Codec>();
    AVCodecContext* c = codec->context = av.avcodec_alloc_context3(found);
    c->width = encoder->size_.width();
    c->height = encoder->size_.height();
    c->pix_fmt = row->pixels;
    c->time_base = {1, 3000};
    // encode() reads this value back to foresee the key frames.
    c->gop_size = settings.keyFrameRate > 0 ? settings.keyFrameRate : 300;
    c->max_b_frames = 0;
    // Set-up bytes go beside the frames, where movie files keep them.
    c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER | AV_CODEC_FLAG_QSCALE;
    c->global_quality = FF_QP2LAMBDA * quantiserFor(settings.spatialQuality);
    if (row->codec == AV_CODEC_ID_MJPEG) c->color_range = AVCOL_RANGE_JPEG;
    // The fields above must be set before this call; it also produces the set-up bytes that
    // setup() returns.
    if (const int opened = av.avcodec_open2(c, found, nullptr); opened < 0) {
        code = fromAv(opened);
        return nullptr;
    }
    codec->frame = av.av_frame_alloc();
    codec->frame->format = c->pix_fmt;
    codec->frame->width = c->width;
    codec->frame->height = c->height;
    codec->packet = av.av_packet_alloc();
    if (const int made = av.av_frame_get_buffer(codec->frame, 0); made < 0) {
        code = fromAv(made);
        return nullptr;
    }
    // Source and target sizes are equal, so this only converts pixels; encode() brings the picture
    // to size beforehand. BGRA is the byte order of Format_RGB32 on little-endian machines.
    codec->scaler = av.sws_getContext(c->width, c->height, AV_PIX_FMT_BGRA, c->width, c->height, c->pix_fmt,
                                      SWS_BICUBIC, nullptr, nullptr, nullptr);
    if (codec->scaler == nullptr) {
        code = kNotSupported;
        return nullptr;
    }
    encoder->codec_ = std::move(codec);
    code = kOk;
    return encoder;
}

QByteArray VideoEncoder::setup() const {
    const AVCodecContext* c = codec_->context;
    return c->extradata_size > 0 ? QByteArray(reinterpret_cast<const char*>(c->extradata), c->extradata_size)
                                 : QByteArray();
}

Code VideoEncoder::encode(const QImage& frame, QByteArray& block, bool& key) {
    const FfmpegLibraries& av = codec_->av;
    AVCodecContext* c = codec_->context;
    QImage source = atDepth(frame, settings_.depth);
    if (source.size() != size_) source = source.scaled(size_, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    source = source.convertToFormat(QImage::Format_RGB32);
    // The codec may still hold the last frame's buffer as a reference; this call then provides a
    // fresh one, so that writing does not alter it.
    if (const int writable = av.av_frame_make_writable(codec_->frame); writable < 0) return fromAv(writable);
    // Rows are read by the picture's own bytes per line, never past its end.
    const uint8_t* rows[1] = {source.constBits()};
    const int strides[1] = {static_cast<int>(source.bytesPerLine())};
    av.sws_scale(codec_->scaler, rows, strides, 0, source.height(), codec_->frame->data, codec_->frame->linesize);
    codec_->frame->pts = frames_;
    // With a key frame rate of 10, frames 0, 10 and 20 are expected to be key frames.
    const bool wantKey = c->gop_size > 0 && frames_ % c->gop_size == 0;
    // Key frames at the spatial quality, the frames between them at the temporal quality.
    codec_->frame->quality =
        FF_QP2LAMBDA * quantiserFor(wantKey ? settings_.spatialQuality : settings_.temporalQuality);
    ++frames_;
    if (const int sent = av.avcodec_send_frame(c, codec_->frame); sent < 0) return fromAv(sent);
    const int received = av.avcodec_receive_packet(c, codec_->packet);
    if (received < 0) return fromAv(received);
    // The bytes are copied, and the key frame test made, before the packet is released below.
    block = QByteArray(reinterpret_cast<const char*>(codec_->packet->data), codec_->packet->size);
    key = keyFrame(settings_.type, {codec_->packet->data, static_cast<std::size_t>(codec_->packet->size)});
    av.av_packet_unref(codec_->packet);
    return kOk;
}

VideoDecoder::~VideoDecoder() = default;

std::unique_ptr<VideoDecoder> VideoDecoder::open(const SampleDescription& description, Code& code) {
    const CompressorRow* row = usableCompressor(description.type, code);
    if (row == nullptr) return nullptr;
    const FfmpegLibraries& av = ffmpeg();
    const AVCodec* found = av.avcodec_find_decoder(row->codec);
    if (found == nullptr) {
        code = kNotSupported;
        return nullptr;
    }
    if (!withinLargestFrame(QSize(description.width, description.height))) {
        code = kFrameTooLarge;
        return nullptr;
    }
    std::unique_ptr<VideoDecoder> decoder(new VideoDecoder);
    auto codec = std::make_unique<VideoEncoder::Codec>();
    AVCodecContext* c = codec->context = av.avcodec_alloc_context3(found);
    c->width = description.width;
    c->height = description.height;
    // The pointer stays valid when the unique_ptr is moved into the decoder, since the Codec
    // itself does not move.
    c->opaque = codec.get();
    c->get_buffer2 = &boundedBuffer;
    // One frame is decoded at a time, on the caller's thread (FFmpeg takes a buffer callback of
    // its caller's only without frame threads).
    c->thread_count = 1;
    c->thread_type = 0;
    // Raw blocks carry no header that could tell the pixel layout.
    if (row->codec == AV_CODEC_ID_RAWVIDEO) c->pix_fmt = row->pixels;
    if (!description.setup.isEmpty()) {
        // FFmpeg frees this memory with the context, so its own allocator must provide it; the
        // zeroed padding covers reads past the end.
        c->extradata = static_cast<uint8_t*>(
            av.av_mallocz(static_cast<std::size_t>(description.setup.size()) + AV_INPUT_BUFFER_PADDING_SIZE));
        std::copy(description.setup.begin(), description.setup.end(), c->extradata);
        c->extradata_size = static_cast<int>(description.setup.size());
    }
    if (const int opened = av.avcodec_open2(c, found, nullptr); opened < 0) {
        code = fromAv(opened);
        return nullptr;
    }
    codec->frame = av.av_frame_alloc();
    codec->packet = av.av_packet_alloc();
    decoder->codec_ = std::move(codec);
    code = kOk;
    return decoder;
}

Code VideoDecoder::decode(std::span<const std::uint8_t> block, QImage& picture) {
    // FFmpeg takes an empty packet as the end of the stream and would accept no further blocks.
    if (block.empty()) return kBadValue;
    const FfmpegLibraries& av = codec_->av;
    AVCodecContext* c = codec_->context;
    AVPacket* packet = codec_->packet;
    // The decoder reads a little past the end of what it is given: a padded copy.
    QByteArray padded(static_cast<qsizetype>(block.size()) + AV_INPUT_BUFFER_PADDING_SIZE, '\0');
    std::copy(block.begin(), block.end(), padded.begin());
    packet->data = reinterpret_cast<uint8_t*>(padded.data());
    packet->size = static_cast<int>(block.size());
    codec_->tooLarge = false;
    const int sent = av.avcodec_send_packet(c, packet);
    // The packet must not keep pointing into the local copy; having no buffer reference of its
    // own, its data was copied by the call above.
    packet->data = nullptr;
    packet->size = 0;
    // Checked ahead of the error number, here and after receiving, because the buffer may be asked
    // for in either call.
    if (codec_->tooLarge) return kFrameTooLarge;
    if (sent < 0) return fromAv(sent);
    AVFrame* frame = codec_->frame;
    const int received = av.avcodec_receive_frame(c, frame);
    if (codec_->tooLarge) return kFrameTooLarge;
    if (received < 0) return fromAv(received);
    QImage decoded(frame->width, frame->height, QImage::Format_ARGB32);
    if (decoded.isNull()) return kBadValue;
    // Reuses the scaler while size and format stay the same, otherwise frees it and makes another,
    // so the result must replace the old pointer.
    codec_->scaler =
        av.sws_getCachedContext(codec_->scaler, frame->width, frame->height, static_cast<AVPixelFormat>(frame->format),
                                frame->width, frame->height, AV_PIX_FMT_BGRA, SWS_BICUBIC, nullptr, nullptr, nullptr);
    if (codec_->scaler == nullptr) return kNotSupported;
    uint8_t* rows[1] = {decoded.bits()};
    const int strides[1] = {static_cast<int>(decoded.bytesPerLine())};
    av.sws_scale(codec_->scaler, frame->data, frame->linesize, 0, frame->height, rows, strides);
    av.av_frame_unref(frame);
    // Assigned last, so that every earlier return leaves the caller's picture alone.
    picture = decoded;
    return kOk;
}

}  // namespace ambrel::capture
