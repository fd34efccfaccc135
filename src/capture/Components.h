#pragma once

#include "capture/CaptureCodes.h"

#include <QStringView>

#include <cstdint>

// The capture components by four-character type, and the grabbers opened from them. A component
// instance is a number from 1 that is never given twice; 0 is no instance.
namespace ambrel::capture {

class Grabber;

// Four characters as one 32-bit code, the first in the most significant byte; -1 for a text of
// another length. Character codes above 255 wrap, as the 32-bit result does.
std::int32_t fourCharCode(QStringView text);

inline const std::int32_t kSequenceGrabberType = fourCharCode(u"barg");
inline const std::int32_t kVideoDigitizerType = fourCharCode(u"vdig");
inline const std::int32_t kVideoChannelType = fourCharCode(u"vide");
inline const std::int32_t kSoundChannelType = fourCharCode(u"soun");

namespace components {

// A new sequence grabber over the back end in force ("barg"); 0 for any other type.
int openDefault(std::int32_t type);
[[nodiscard]] Code close(int instance);
// The open grabber of the instance, or nullptr.
Grabber* grabber(int instance);
// A call on the open grabber of the instance; kNoGrabber when none is open.
template <class F>
Code withGrabber(int instance, F&& call) {
    Grabber* open = grabber(instance);
    return open != nullptr ? call(*open) : kNoGrabber;
}
// How many grabbers are open.
int openCount();

// The components of a type (0: every type): the sequence grabber, and a video digitizer per
// camera of the back end. Components are numbered from 1 in that order.
int count(std::int32_t type);
// The next component of the type after `previous` (0: from the first); 0 when there is none.
int findNext(std::int32_t type, int previous);

}  // namespace components

}  // namespace ambrel::capture
