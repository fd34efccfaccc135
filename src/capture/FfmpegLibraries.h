#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavcodec/version.h>
#include <libavformat/avformat.h>
#include <libavformat/version.h>
#include <libavutil/channel_layout.h>
#include <libavutil/error.h>
#include <libavutil/macros.h>
#include <libavutil/version.h>
#include <libswscale/swscale.h>
#include <libswscale/version.h>
}

#include <QString>

// FFmpeg's functions that compressing, decompressing and writing movies call, in libraries loaded
// when that first happens rather than linked: they bring about a hundred further libraries (every
// codec FFmpeg was built with), whose loading every start of the program and of each test program
// paid, most of which never record or decode a frame.
namespace ambrel::capture {

// The libraries by their file names, in the order they are loaded.
struct FfmpegSonames {
    const char* util;
    const char* scale;
    const char* codec;
    const char* format;
};

// The versions the headers describe, so that the functions are called as they were compiled.
inline constexpr FfmpegSonames kFfmpegSonames = {
    .util = "libavutil.so." AV_STRINGIFY(LIBAVUTIL_VERSION_MAJOR),
    .scale = "libswscale.so." AV_STRINGIFY(LIBSWSCALE_VERSION_MAJOR),
    .codec = "libavcodec.so." AV_STRINGIFY(LIBAVCODEC_VERSION_MAJOR),
    .format = "libavformat.so." AV_STRINGIFY(LIBAVFORMAT_VERSION_MAJOR),
};

// One row a function that the capture layer calls, with the library that holds it. A function of
// FFmpeg called anywhere else (an inline one of its headers included) leaves an undefined symbol
// that the program's link reports.
#define AMBREL_FFMPEG_FUNCTIONS(X)            \
    X(util, av_channel_layout_default)        \
    X(util, av_frame_alloc)                   \
    X(util, av_frame_free)                    \
    X(util, av_frame_get_buffer)              \
    X(util, av_frame_make_writable)           \
    X(util, av_frame_unref)                   \
    X(util, av_mallocz)                       \
    X(util, av_strerror)                      \
    X(scale, sws_freeContext)                 \
    X(scale, sws_getCachedContext)            \
    X(scale, sws_getContext)                  \
    X(scale, sws_scale)                       \
    X(codec, av_new_packet)                   \
    X(codec, av_packet_alloc)                 \
    X(codec, av_packet_free)                  \
    X(codec, av_packet_rescale_ts)            \
    X(codec, av_packet_unref)                 \
    X(codec, avcodec_alloc_context3)          \
    X(codec, avcodec_default_get_buffer2)     \
    X(codec, avcodec_find_decoder)            \
    X(codec, avcodec_find_encoder)            \
    X(codec, avcodec_free_context)            \
    X(codec, avcodec_open2)                   \
    X(codec, avcodec_receive_frame)           \
    X(codec, avcodec_receive_packet)          \
    X(codec, avcodec_send_frame)              \
    X(codec, avcodec_send_packet)             \
    X(format, av_guess_format)                \
    X(format, av_interleaved_write_frame)     \
    X(format, av_write_trailer)               \
    X(format, avformat_alloc_output_context2) \
    X(format, avformat_free_context)          \
    X(format, avformat_new_stream)            \
    X(format, avformat_write_header)          \
    X(format, avio_closep)                    \
    X(format, avio_open)

// The functions, each typed as its header declares it; all of them or, where a library or a
// function was not found, none.
struct FfmpegLibraries {
#define AMBREL_FFMPEG_SLOT(library, name) decltype(&::name) name = nullptr;
    AMBREL_FFMPEG_FUNCTIONS(AMBREL_FFMPEG_SLOT)
#undef AMBREL_FFMPEG_SLOT
    // Why the libraries could not be used, in the system loader's words (the library's file name,
    // or the library and the function it lacks); empty once every function was found.
    QString failure;
    bool loaded() const { return failure.isEmpty(); }
};

// Loads the libraries of those names and finds every function in them. A library that was loaded
// stays loaded; those of a failed attempt are let go.
FfmpegLibraries loadFfmpeg(const FfmpegSonames& sonames);

// The capture layer's table: loaded from kFfmpegSonames on the first call, once in a process, from
// any thread; a failure stays as it was first met.
const FfmpegLibraries& ffmpeg();

}  // namespace ambrel::capture
