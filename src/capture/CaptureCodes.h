#pragma once

#include <QString>
#include <QStringView>

#include <cstdint>
#include <span>

// Result codes of the capture layer: 0 for success, otherwise negative. What the system or a library
// reported keeps its own number (the negative of the system's error number, as a device that went
// away gives -ENODEV; FFmpeg's own tags as FFmpeg gives them), so that its words reach the operator;
// the layer's own states have codes of their own below the system's numbers, each with one message.
namespace ambrel::capture {

using Code = std::int32_t;

inline constexpr Code kOk = 0;
// The system's error numbers stop here (the kernel's limit); the layer's own codes lie below it.
inline constexpr int kLastSystemError = 4095;
// Not an open grabber (no component instance, or one already closed).
inline constexpr Code kNoGrabber = -20001;
// Not a channel of the grabber.
inline constexpr Code kNoChannel = -20002;
// No device for the channel: none there, or the one in use went away.
inline constexpr Code kNoDevice = -20003;
// The device is listed but another program holds it.
inline constexpr Code kBusy = -20004;
// A value the grabber or a device does not take (damaged saved settings, unknown flags).
inline constexpr Code kBadValue = -20005;
// A request that needs a grabber set up differently (a recording without an output).
inline constexpr Code kWrongState = -20006;
// A request that no library of this system can carry out.
inline constexpr Code kNotSupported = -20007;
// A frame or record size beyond the largest that a capture device or movie of this program makes.
inline constexpr Code kFrameTooLarge = -20008;
// FFmpeg's libraries, loaded when a frame is first compressed or decompressed or a movie first
// written, are not there or lack a function; describe() adds the system loader's words.
inline constexpr Code kNoFfmpeg = -20009;

// The negative of a system error number; a call that failed without one gives `otherwise`.
inline Code fromErrno(int error, Code otherwise = kBadValue) { return error > 0 ? -error : otherwise; }

struct OwnCode {
    Code code;
    QStringView message;
};
// The layer's own codes with their messages, one row a code.
std::span<const OwnCode> ownCodes();

// What the operator reads for a code: the layer's own message, or the system's or FFmpeg's words
// ("No such device").
QString describe(Code code);

}  // namespace ambrel::capture
