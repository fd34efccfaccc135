/*
 * Writes already encoded video and sound into a movie container, or video frames into numbered
 * picture files, through FFmpeg's muxers; nothing is encoded here. create() picks the muxer and
 * opens the output, addTrack() describes each stream, and the first addSample() writes the header,
 * after which no track can be added. Each track runs its own clock, which the samples advance and
 * which supplies their timestamps. finish() writes the trailer and closes the file. All of this
 * state lives in File, so dropping that object releases everything.
 */
#include "capture/MovieWriter.h"

#include "capture/CaptureValues.h"
#include "capture/Components.h"
#include "capture/FfmpegLibraries.h"

#include <QFile>
#include <QFileInfo>

#include <array>
#include <cerrno>
#include <cmath>
#include <vector>

namespace ambrel::capture {

namespace {

// Suffixes that make an image sequence instead of a movie. They are compared with a lower-cased
// suffix, so they must be lower case here.
constexpr std::array<const char*, 7> kPictureSuffixes = {"jpg", "jpeg", "png", "tif", "tiff", "bmp", "ppm"};

struct SoundCodecRow {
    const char16_t* compression;
    int sampleSize;
    AVCodecID codec;
};

// Type and sample size are matched together, because the type alone does not settle the codec:
// "twos" is signed big-endian and "sowt" signed little-endian at several widths. A pair not in the
// table, such as 8-bit "sowt", is refused by addTrack().
constexpr std::array<SoundCodecRow, 8> kSoundCodecs = {{
    {u"raw ", 8, AV_CODEC_ID_PCM_U8},
    {u"twos", 8, AV_CODEC_ID_PCM_S8},
    {u"twos", 16, AV_CODEC_ID_PCM_S16BE},
    {u"sowt", 16, AV_CODEC_ID_PCM_S16LE},
    {u"twos", 24, AV_CODEC_ID_PCM_S24BE},
    {u"sowt", 24, AV_CODEC_ID_PCM_S24LE},
    {u"twos", 32, AV_CODEC_ID_PCM_S32BE},
    {u"sowt", 32, AV_CODEC_ID_PCM_S32LE},
}};

AVCodecID soundCodec(const SampleDescription& description) {
    for (const SoundCodecRow& row : kSoundCodecs) {
        if (fourCharCode(row.compression) == description.type && row.sampleSize == description.sampleSize)
            return row.codec;
    }
    return AV_CODEC_ID_NONE;
}

// Separate from the sound table because a type can occur in both: "raw " is unsigned 8-bit sound
// there and uncompressed pictures here.
AVCodecID videoCodec(std::int32_t type) {
    struct Row {
        const char16_t* type;
        AVCodecID codec;
    };
    constexpr std::array<Row, 4> kRows = {{{u"jpeg", AV_CODEC_ID_MJPEG},
                                           {u"png ", AV_CODEC_ID_PNG},
                                           {u"raw ", AV_CODEC_ID_RAWVIDEO},
                                           {u"mp4v", AV_CODEC_ID_MPEG4}}};
    for (const Row& row : kRows) {
        if (fourCharCode(row.type) == type) return row.codec;
    }
    return AV_CODEC_ID_NONE;
}

}  // namespace

// Owns the FFmpeg objects of one output. Since create() builds it in a local pointer and stores it
// at the end, an early return cleans up by itself and leaves the writer closed.
struct MovieWriter::File {
    const FfmpegLibraries& av = ffmpeg();
    AVFormatContext* context = nullptr;
    bool sequence = false;
    bool headerWritten = false;
    bool opened = false;
    struct Track {
        AVStream* stream = nullptr;
        // The units the caller counts in, kept apart from the stream's time base, which the muxer
        // may change when it writes the header.
        AVRational scale{1, 1};
        // The sum of the durations so far in those units, and so the start of the next sample.
        std::int64_t time = 0;
    };
    std::vector<Track> tracks;
    AVPacket* packet = nullptr;

    ~File() {
        av.av_packet_free(&packet);
        if (context != nullptr) {
            // The output is closed before the context that points to it is freed. Muxers with
            // AVFMT_NOFILE open their files themselves, so there is nothing to close for them.
            if (opened && (context->oformat->flags & AVFMT_NOFILE) == 0) av.avio_closep(&context->pb);
            av.avformat_free_context(context);
        }
    }
};

MovieWriter::MovieWriter() = default;
MovieWriter::~MovieWriter() = default;

bool MovieWriter::imageSequence() const { return file_ && file_->sequence; }

bool MovieWriter::open() const { return file_ && file_->opened; }

Code MovieWriter::create(const QString& path, const QString& writeTo) {
    // A movie still open is dropped without a trailer, so finish() must come before another
    // create().
    file_.reset();
    if (path.isEmpty()) return kBadValue;
    const FfmpegLibraries& av = ffmpeg();
    if (!av.loaded()) return kNoFfmpeg;
    auto file = std::make_unique<File>();
    const QFileInfo info(path);
    const QByteArray suffix = info.suffix().toLower().toUtf8();
    file->sequence = std::find_if(kPictureSuffixes.begin(), kPictureSuffixes.end(),
                                  [&](const char* s) { return suffix == s; }) != kPictureSuffixes.end();
    QByteArray target = QFile::encodeName(path);
    const char* format = nullptr;
    const AVOutputFormat* container = nullptr;
    if (file->sequence) {
        // The frame number goes before the extension; a "%" of the name itself stays one.
        QByteArray stem = QFile::encodeName(path.left(path.size() - info.suffix().size() - 1));
        // The muxer reads the name as a pattern, so a literal "%" has to be doubled: "shot%.JPG"
        // becomes "shot%%%04d.jpg".
        target = stem.replace('%', "%%") + "%04d." + suffix;
        format = "image2";
    } else {
        // The container as the file's own name says, wherever the bytes go first.
        container = av.av_guess_format(nullptr, target.constData(), nullptr);
        // A suffix that FFmpeg does not know falls back to a QuickTime movie.
        if (container == nullptr) format = "mov";
        // Replaced after the guess, because a temporary name need not end in a suffix that tells
        // the container.
        if (!writeTo.isEmpty()) target = QFile::encodeName(writeTo);
    }
    if (const int made = av.avformat_alloc_output_context2(&file->context, container, format, target.constData());
        made < 0 || file->context == nullptr) {
        return fromAv(made < 0 ? made : AVERROR(ENOMEM));
    }
    if ((file->context->oformat->flags & AVFMT_NOFILE) == 0) {
        if (const int opened = av.avio_open(&file->context->pb, target.constData(), AVIO_FLAG_WRITE); opened < 0)
            return fromAv(opened);
    }
    // Set once the output is open, or the muxer needs none; the destructor relies on it to decide
    // whether to close.
    file->opened = true;
    file->packet = av.av_packet_alloc();
    file_ = std::move(file);
    return kOk;
}

int MovieWriter::addTrack(const SampleDescription& description, std::int32_t timeScale) {
    if (!file_ || !file_->opened) return kWrongState;
    // The header fixes the set of streams, so a track cannot come after the first sample. A time
    // scale of 0 or less would make no valid time base.
    if (file_->headerWritten || timeScale <= 0) return kBadValue;
    const bool video = description.kind == MediaKind::Video;
    if (!video && file_->sequence) return kNotSupported;
    const AVCodecID codec = video ? videoCodec(description.type) : soundCodec(description);
    if (codec == AV_CODEC_ID_NONE) return kNotSupported;
    const FfmpegLibraries& av = file_->av;
    AVStream* stream = av.avformat_new_stream(file_->context, nullptr);
    if (stream == nullptr) return kBadValue;
    AVCodecParameters* p = stream->codecpar;
    p->codec_id = codec;
    if (video) {
        p->codec_type = AVMEDIA_TYPE_VIDEO;
        p->width = description.width;
        p->height = description.height;
        // Raw pictures need a pixel format, since the bytes do not say how they are laid out; here
        // it is packed 24-bit RGB.
        if (codec == AV_CODEC_ID_RAWVIDEO) p->format = AV_PIX_FMT_RGB24;
        if (codec == AV_CODEC_ID_MJPEG) p->format = AV_PIX_FMT_YUVJ420P;
        if (codec == AV_CODEC_ID_MPEG4) p->format = AV_PIX_FMT_YUV420P;
        if (!description.setup.isEmpty()) {
            // Allocated with FFmpeg's allocator because the stream's parameters take ownership and
            // free it with the context. The zeroed padding is there for readers that run past the
            // end.
            p->extradata = static_cast<uint8_t*>(
                av.av_mallocz(static_cast<std::size_t>(description.setup.size()) + AV_INPUT_BUFFER_PADDING_SIZE));
            std::copy(description.setup.begin(), description.setup.end(), p->extradata);
            p->extradata_size = static_cast<int>(description.setup.size());
        }
    } else {
        p->codec_type = AVMEDIA_TYPE_AUDIO;
        p->sample_rate = fixed2int(description.rate);
        av.av_channel_layout_default(&p->ch_layout, description.channels);
        p->bits_per_coded_sample = description.sampleSize;
        // Bytes in one sample frame, for example 2 channels * 16 bits / 8 = 4.
        p->block_align = description.channels * description.sampleSize / 8;
    }
    // A request to the muxer, not a promise: writing the header can replace it.
    stream->time_base = {1, timeScale};
    file_->tracks.push_back({.stream = stream, .scale = {1, timeScale}});
    // Numbers start at 1, which keeps them apart from the negative error codes.
    return static_cast<int>(file_->tracks.size());
}

// Writes data as one packet that holds count samples of the given duration each. A sound chunk of
// 1024 frames at duration 1 moves the track's clock by 1024, a video block of duration 100 by 100.
Code MovieWriter::addSample(int track, std::span<const std::uint8_t> data, std::int64_t duration, int count, bool key) {
    if (!file_ || !file_->opened) return kWrongState;
    if (track < 1 || track > static_cast<int>(file_->tracks.size())) return kBadValue;
    if (data.empty() || count < 1 || duration < 0) return kBadValue;
    const FfmpegLibraries& av = file_->av;
    if (!file_->headerWritten) {
        // Left until the first sample so that all tracks are known. If it fails, headerWritten
        // stays false and the next sample tries again.
        if (const int written = av.avformat_write_header(file_->context, nullptr); written < 0) return fromAv(written);
        file_->headerWritten = true;
    }
    File::Track& t = file_->tracks[static_cast<std::size_t>(track - 1)];
    AVPacket* packet = file_->packet;
    // The packet gets its own copy, because the muxer may hold it back to interleave the tracks
    // after the caller's data is gone.
    if (const int made = av.av_new_packet(packet, static_cast<int>(data.size())); made < 0) return fromAv(made);
    std::copy(data.begin(), data.end(), packet->data);
    packet->stream_index = t.stream->index;
    // Both stamps are the same, so blocks must arrive in the order they are shown.
    packet->pts = packet->dts = t.time;
    packet->duration = duration * count;
    if (key) packet->flags |= AV_PKT_FLAG_KEY;
    t.time += duration * count;
    // Converts from the caller's units to those the muxer settled on: if 1/3000 became 1/12000, a
    // time of 100 is written as 400.
    av.av_packet_rescale_ts(packet, t.scale, t.stream->time_base);
    const int written = av.av_interleaved_write_frame(file_->context, packet);
    // Leaves the shared packet empty for the next sample.
    av.av_packet_unref(packet);
    return fromAv(written);
}

// In the units given to addTrack(), not the muxer's; 0 for an unknown track or once the movie is
// finished.
std::int64_t MovieWriter::duration(int track) const {
    if (!file_ || track < 1 || track > static_cast<int>(file_->tracks.size())) return 0;
    return file_->tracks[static_cast<std::size_t>(track - 1)].time;
}

Code MovieWriter::finish() {
    if (!file_ || !file_->opened) return kWrongState;
    const FfmpegLibraries& av = file_->av;
    Code code = kOk;
    // A movie without a sample still gets its header, so that it opens as an empty movie.
    if (!file_->headerWritten && !file_->tracks.empty()) {
        code = fromAv(av.avformat_write_header(file_->context, nullptr));
        file_->headerWritten = code == kOk;
    }
    // A trailer is valid just after a header that succeeded. A movie with neither samples nor
    // tracks gets neither.
    if (file_->headerWritten) {
        const Code ended = fromAv(av.av_write_trailer(file_->context));
        // The first failure is the one reported; a later success does not hide it.
        if (code == kOk) code = ended;
    }
    // Closes the output, so it must follow the trailer. After this the writer counts as not open,
    // and a second finish() returns kWrongState.
    file_.reset();
    return code;
}

}  // namespace ambrel::capture
