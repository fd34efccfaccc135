/*
 * Keeps the open grabbers in one process-wide table keyed by instance number: openDefault() adds
 * an entry, grabber() looks it up and close() erases it. count() and findNext() work on a
 * component list built anew from the back end's cameras at each call, so component numbers can
 * shift when that list changes.
 */
#include "capture/Components.h"

#include "capture/CaptureBackend.h"
#include "capture/Grabber.h"

#include <map>
#include <memory>
#include <vector>

namespace ambrel::capture {

std::int32_t fourCharCode(QStringView text) {
    if (text.size() != 4) return -1;
    std::uint32_t code = 0;
    for (const QChar character : text) code = (code << 8) + character.unicode();
    return static_cast<std::int32_t>(code);
}

namespace components {

namespace {

std::map<int, std::unique_ptr<Grabber>>& grabbers() {
    static std::map<int, std::unique_ptr<Grabber>> open;
    return open;
}

// Counted apart from the table, so closing a grabber does not free its number for reuse.
int& lastInstance() {
    static int last = 0;
    return last;
}

std::vector<std::int32_t> componentTypes() {
    std::vector<std::int32_t> types = {kSequenceGrabberType};
    const DeviceList cameras = backend()->devices(MediaKind::Video);
    types.insert(types.end(), cameras.size(), kVideoDigitizerType);
    return types;
}

}  // namespace

int openDefault(std::int32_t type) {
    if (type != kSequenceGrabberType) return 0;
    const int instance = ++lastInstance();
    grabbers()[instance] = std::make_unique<Grabber>(backend());
    return instance;
}

// Erasing destroys the grabber, so pointers obtained from grabber() for this instance are invalid
// afterwards.
Code close(int instance) { return grabbers().erase(instance) == 1 ? kOk : kNoGrabber; }

Grabber* grabber(int instance) {
    const auto open = grabbers().find(instance);
    return open == grabbers().end() ? nullptr : open->second.get();
}

int openCount() { return static_cast<int>(grabbers().size()); }

int count(std::int32_t type) {
    int found = 0;
    for (const std::int32_t each : componentTypes()) found += type == 0 || each == type ? 1 : 0;
    return found;
}

int findNext(std::int32_t type, int previous) {
    const std::vector<std::int32_t> types = componentTypes();
    // Components count from 1, the vector from 0. With two cameras, searching for "vdig" from 0
    // yields 2, then 3, then 0.
    for (int component = std::max(previous, 0) + 1; component <= static_cast<int>(types.size()); ++component) {
        if (type == 0 || types[static_cast<std::size_t>(component - 1)] == type) return component;
    }
    return 0;
}

}  // namespace components

}  // namespace ambrel::capture
