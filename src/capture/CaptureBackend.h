#pragma once

#include "capture/CaptureCodes.h"
#include "capture/CaptureDevices.h"
#include "capture/FrameSource.h"
#include "capture/SoundInput.h"

#include <memory>

namespace ambrel::capture {

// Where capture devices come from: the system's cameras (Video4Linux2) or the synthetic camera.
// Lists are read afresh at every call, so that a camera plugged in or out shows at once.
class CaptureBackend {
public:
    virtual ~CaptureBackend();

    virtual DeviceList devices(MediaKind kind) = 0;
    // Opens the video device with this id on one of its inputs; the source holds the device until
    // it is destroyed. kBusy when another program holds it, kNoDevice when it is not there.
    struct Opened {
        Code code = kOk;
        std::unique_ptr<FrameSource> source;
    };
    virtual Opened open(const QString& id, int input) = 0;
    // The sound input device with this id, not yet capturing; nullptr when it is not there.
    virtual std::unique_ptr<SoundInput> openSound(const QString& id) = 0;
};

// The back end in force: the one installed (tests), otherwise the one the environment variable
// AMBREL_CAMERA chooses: "synthetic" for the synthetic camera, anything else (or nothing) for the
// system's cameras.
std::shared_ptr<CaptureBackend> backend();
void installBackend(std::shared_ptr<CaptureBackend> backend);  // nullptr: back to the environment's

}  // namespace ambrel::capture
