#pragma once

#include "capture/CaptureDevices.h"
#include "capture/SoundInput.h"
#include "capture/VideoCodec.h"

#include <QByteArray>
#include <QRect>

#include <optional>
#include <vector>

namespace ambrel::capture {

// One channel as a grabber's saved settings keep it: its device and input, how it is used and
// played, where it draws, and what it records: a video channel's compression and frame rate, a
// sound channel's format and volume.
struct SavedChannel {
    MediaKind kind = MediaKind::Video;
    QString deviceId;
    QString deviceName;
    int input = 0;
    int usage = 0;
    int playFlags = 0;
    QRect bounds;
    VideoCompression compression;
    double frameRate = 0;  // frames a second asked of the device; 0 leaves the device's own
    SoundFormat sound;
    int volume = 0x100;
    friend bool operator==(const SavedChannel&, const SavedChannel&) = default;
};

// Saved settings are bytes: a mark, a version, then the channels. Settings of the first version,
// which kept no compression, frame rate or sound, still read (with the defaults for those). Reading
// gives nothing for bytes that are not whole settings (cut, damaged or of another program).
QByteArray writeSettings(const std::vector<SavedChannel>& channels);
std::optional<std::vector<SavedChannel>> readSettings(const QByteArray& saved);

}  // namespace ambrel::capture
