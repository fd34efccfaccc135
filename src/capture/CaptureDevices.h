#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace ambrel::capture {

enum class MediaKind { Video, Sound };

// One capture device as a back end lists it.
struct DeviceEntry {
    QString name;           // what the operator reads ("HD Webcam C270")
    QString id;             // how the back end finds it again ("/dev/video0")
    QStringList inputs;     // the device's inputs by name, in the device's order
    bool available = true;  // false while another program holds it, or when it cannot be used
};

using DeviceList = std::vector<DeviceEntry>;

}  // namespace ambrel::capture
