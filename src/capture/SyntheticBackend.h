#pragma once

#include "capture/CaptureBackend.h"

#include <QImage>
#include <QSize>
#include <QStringList>

#include <array>
#include <memory>
#include <vector>

namespace ambrel::capture {

// One camera of the synthetic back end, and the faults it can show.
struct SyntheticCamera {
    QString name = QStringLiteral("Ambrel Synthetic Camera");
    QStringList inputs = {QStringLiteral("Moving Pattern")};
    bool busy = false;            // another program holds it: listed unavailable, refused on opening
    QSize frameSize;              // the size it delivers whatever is asked; empty: the size asked for
    int framesBeforeUnplug = -1;  // it goes away after delivering this many frames; -1: never
};

struct SyntheticOptions {
    std::vector<SyntheticCamera> cameras = {SyntheticCamera{}};
    QStringList microphones = {QStringLiteral("Ambrel Synthetic Microphone")};
    // Frames a second; 0: a new frame at every read, stamped as if 30 came a second, and a thirtieth
    // of a second of sound at every read of a microphone.
    int framesPerSecond = 30;
};

// Frame `number` of the synthetic camera's pattern: eight colour bands that move to the right and a
// white square that moves across them, the same picture for the same size and number every time.
QImage syntheticFrame(QSize size, qint64 number);

// The picture adjustments as the synthetic camera applies them: each control at 32768 leaves the
// frame as it is; brightness adds up to 128 levels either way, contrast and white level scale
// (about the middle grey, and from black), saturation scales the colour away from grey, hue turns
// the colours by up to half a turn either way, and sharpness below the middle softens the edges.
using PictureSettings = std::array<int, kPictureControls.size()>;
inline constexpr int kNeutralControl = 32768;
QImage adjustedFrame(const QImage& frame, const PictureSettings& settings);

// Cameras without hardware, for the tests and for machines without a camera (AMBREL_CAMERA=synthetic).
class SyntheticBackend final : public CaptureBackend {
public:
    explicit SyntheticBackend(SyntheticOptions options = {});
    ~SyntheticBackend() override;

    DeviceList devices(MediaKind kind) override;
    Opened open(const QString& id, int input) override;
    std::unique_ptr<SoundInput> openSound(const QString& id) override;

    // Frames delivered so far by the camera with this index, over every opening.
    qint64 framesDelivered(int camera) const;
    // Whether a source holds the camera now.
    bool held(int camera) const;

    struct State;

private:
    std::shared_ptr<State> state_;
};

}  // namespace ambrel::capture
