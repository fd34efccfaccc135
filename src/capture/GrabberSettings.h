#pragma once

#include "capture/CaptureDevices.h"

#include <QByteArray>
#include <QRect>

#include <optional>
#include <vector>

namespace ambrel::capture {

// One channel as a grabber's saved settings keep it.
struct SavedChannel {
    MediaKind kind = MediaKind::Video;
    QString deviceId;
    QString deviceName;
    int input = 0;
    int usage = 0;
    int playFlags = 0;
    QRect bounds;
    friend bool operator==(const SavedChannel&, const SavedChannel&) = default;
};

// Saved settings are bytes: a mark, a version, then the channels. Reading gives nothing for bytes
// that are not whole settings of this version (cut, damaged or of another program).
QByteArray writeSettings(const std::vector<SavedChannel>& channels);
std::optional<std::vector<SavedChannel>> readSettings(const QByteArray& saved);

}  // namespace ambrel::capture
