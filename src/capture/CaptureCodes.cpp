#include "capture/CaptureCodes.h"

extern "C" {
#include <libavutil/error.h>
}

#include <array>
#include <cstring>

namespace ambrel::capture {

namespace {

constexpr std::array<OwnCode, 8> kOwnCodes = {{
    {kNoGrabber, u"No sequence grabber is open."},
    {kNoChannel, u"The sequence grabber has no such channel."},
    {kNoDevice, u"No capture device is there."},
    {kBusy, u"The capture device is in use by another program."},
    {kBadValue, u"The value is not one that the capture device or the sequence grabber takes."},
    {kWrongState, u"The sequence grabber is not set up for this request."},
    {kNotSupported, u"The capture device or this system cannot do this."},
    {kFrameTooLarge, u"The frame is larger than any capture device or movie of this program makes."},
}};

}  // namespace

std::span<const OwnCode> ownCodes() { return kOwnCodes; }

QString describe(Code code) {
    if (code == kOk) return {};
    for (const OwnCode& own : kOwnCodes) {
        if (own.code == code) return own.message.toString();
    }
    if (code < 0 && code >= -kLastSystemError) return QString::fromLocal8Bit(std::strerror(-code));
    std::array<char, AV_ERROR_MAX_STRING_SIZE> words{};
    if (code < 0 && av_strerror(code, words.data(), words.size()) == 0) return QString::fromUtf8(words.data());
    return QStringLiteral("Unknown capture failure %1.").arg(code);
}

}  // namespace ambrel::capture
