/*
 * Turns a result code into the words that an operator reads. describe() tries the layer's own
 * table first, then the system's error numbers, then FFmpeg, and ends with a message that shows
 * the bare number. The order matters: the layer's own codes also lie below the system's range and
 * would otherwise be put to FFmpeg.
 */
#include "capture/CaptureCodes.h"

#include "capture/FfmpegLibraries.h"
#include "platform/Result.h"

#include <array>
#include <cstring>

namespace ambrel::capture {

namespace {

constexpr std::array<OwnCode, 9> kOwnCodes = {{
    {kNoGrabber, u"No sequence grabber is open."},
    {kNoChannel, u"The sequence grabber has no such channel."},
    {kNoDevice, u"No capture device is there."},
    {kBusy, u"The capture device is in use by another program."},
    {kBadValue, u"The value is not one that the capture device or the sequence grabber takes."},
    {kWrongState, u"The sequence grabber is not set up for this request."},
    {kNotSupported, u"The capture device or this system cannot do this."},
    {kFrameTooLarge, u"The frame is larger than any capture device or movie of this program makes."},
    {kNoFfmpeg, u"The libraries that compress frames and write movies (FFmpeg) could not be loaded."},
}};

}  // namespace

std::span<const OwnCode> ownCodes() { return kOwnCodes; }

QString describe(Code code) {
    if (code == kOk) return {};
    for (const OwnCode& own : kOwnCodes) {
        if (own.code != code) continue;
        // The loader's words name the library or the function that is missing.
        if (code == kNoFfmpeg) return platform::withCause(own.message.toString(), ffmpeg().failure);
        return own.message.toString();
    }
    // On Linux -19 (ENODEV) becomes strerror(19), "No such device"; -4095 is the last code taken
    // this way.
    if (code < 0 && code >= -kLastSystemError) return QString::fromLocal8Bit(std::strerror(-code));
    if (code < 0) {
        // Only FFmpeg gives codes beyond these, so its libraries are loaded by then.
        const FfmpegLibraries& av = ffmpeg();
        std::array<char, AV_ERROR_MAX_STRING_SIZE> words{};
        if (av.loaded() && av.av_strerror(code, words.data(), words.size()) == 0)
            return QString::fromUtf8(words.data());
    }
    // Reached by positive codes, and by negative ones beyond the system's range when FFmpeg is not
    // loaded or has no words for them.
    return QStringLiteral("Unknown capture failure %1.").arg(code);
}

}  // namespace ambrel::capture
