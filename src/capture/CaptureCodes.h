#pragma once

#include <QString>

#include <cerrno>
#include <cstdint>

// Result codes of the capture layer: 0 for success, otherwise the negative of the system's error
// number (a device that went away is -ENODEV, a device another program streams from -EBUSY), so
// that a failure keeps the system's own cause.
namespace ambrel::capture {

using Code = std::int32_t;

inline constexpr Code kOk = 0;
// Not an open grabber (no component instance, or one already closed).
inline constexpr Code kNoGrabber = -EBADF;
// Not a channel of the grabber.
inline constexpr Code kNoChannel = -ECHRNG;
// No device for the channel: none there, or the one in use went away.
inline constexpr Code kNoDevice = -ENODEV;
inline constexpr Code kBusy = -EBUSY;
// A value the grabber or a device does not take (damaged saved settings, unknown flags).
inline constexpr Code kBadValue = -EINVAL;
// A request that needs a grabber set up differently (a recording without an output).
inline constexpr Code kWrongState = -EPERM;
// A request that no library of this system can carry out.
inline constexpr Code kNotSupported = -EOPNOTSUPP;
// A frame or record size beyond the largest that a capture device or movie of this program makes.
inline constexpr Code kFrameTooLarge = -EFBIG;

inline Code fromErrno(int error) { return error > 0 ? -error : kBadValue; }

// The system's words for a code ("No such device").
QString describe(Code code);

}  // namespace ambrel::capture
