#pragma once

#include "capture/CaptureCodes.h"
#include "capture/CaptureDevices.h"
#include "platform/widgets/Canvas.h"
#include "ui/camera/CarbonTimer.h"
#include "ui/camera/GWorldWrapper.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace ambrel::ui {

// The capture canvas: a canvas control that shows a camera's live image in its own rectangle
// through a sequence grabber of the capture layer, hands out still pictures, lists the devices and
// shows the grabber's settings. A poll timer gives the grabber its time every 0.01 second. Where
// no frame is drawn it shows its idle picture: a blue screen with a caption, or colour bars.
//
// The grabber and its channels are numbers (a value below 1 is none), as the capture layer's
// components hand them out; a failing call gives the system's error number, negative.
class RealCaptureCanvas : public platform::Canvas {
public:
    static constexpr std::string_view kKind = "RealCaptureCanvas";

    explicit RealCaptureCanvas(QWidget* parent);
    ~RealCaptureCanvas() override;

    // Events, raised to the handlers that the canvas's window installs (none: skipped).
    std::function<void(capture::Code code)> Error;
    std::function<void()> Close;
    std::function<void(QPainter& g)> PaintActive;
    // First thing in every paint; true: the handler has drawn, the canvas draws nothing.
    std::function<bool(QPainter& g)> PaintInactive;

    // Properties; a window's table sets the first six.
    bool isActive = false;
    bool EnableVideo = true;
    bool EnableSound = false;
    bool ColorBars = false;
    QString BlueScreenCaption;
    bool UseDataProc = false;
    std::unique_ptr<CaptureClassTimer> pollTimer;
    bool gFlipV = false;
    bool gFlipH = false;
    bool gRotate = false;
    int gRotateAngle = 0;
    int preaudiotimeval = 0;

    bool applySetting(std::string_view key, const platform::SettingValue& value) override;

    // Set-up, idle and pause.
    void Initialize();
    void Pause(bool pause);
    bool Pause() const { return mPauseEnabled; }
    static int VideoSourceWidth() { return 640; }
    static int VideoSourceHeight() { return 480; }
    // The control's window closes: the poll timer and the grabber stop, the devices are given back.
    void Event_Close();
    void Event_Paint(QPainter& g);
    static std::int32_t OSTypeToLong(QStringView code);
    void SetBounds(int top, int left, int right, int bottom);

    // Devices and preview modes.
    int VideoDeviceCount();
    QString VideoDevice(int index);
    QString VideoDeviceName();
    int SoundDeviceCount();
    QString SoundDevice(int index);
    QString SoundDeviceName();
    int PreviewMode();
    void PreviewMode(int flags);
    static QString PreviewModeName(int mode);

    // Pictures, frame sizes and recording.
    QImage GrabPicture(int width, int height);
    int VideoWidth();
    int VideoHeight();
    void VideoRecordSize(int width, int height);
    void Record(const QString& file);
    capture::Code Stop();

    // Poll timer, idle time, clean-up.
    void StartPollTimer();
    void StopPollTimer();
    void Idle();
    BoundsRect GetRect() const;
    int FindNextComponent(QStringView description, int previous);
    int CountComponents(QStringView description);

    // Device selection and channel set-up.
    bool VideoPreview();
    void VideoPreview(bool preview);
    int VideoDeviceSelected();
    bool VideoDeviceAvailable(int index);
    int VideoDeviceInputCount(int index);
    bool PreviewWhileRecording() const { return mPreviewWhileRecording; }
    void PreviewWhileRecording(bool preview);
    bool VideoEnabled() const { return EnableVideo; }
    void VideoEnabled(bool enabled);
    bool SoundEnabled() const { return EnableSound; }
    void SoundEnabled(bool enabled);

    // Settings dialogs and saved settings.
    QString ShowVideoSettingsDialog();
    QString ShowSoundSettingsDialog();
    QByteArray UserSettings();
    void UserSettings(const QByteArray& saved);

    // The canvas registered under a key, or nullptr (the data procedure finds its canvas so).
    static RealCaptureCanvas* SeqGrabbers(int key);
    static int registeredCanvases();
    int refCon() const { return refCon_; }
    const QString& LastError() const { return LastError_; }
    int grabberInstance() const { return theSGComp; }
    int videoChannel() const { return sgVideoChannel; }
    int soundChannel() const { return sgSoundChannel; }
    const GWorldWrapper* world() const { return GWorld.get(); }
    int videoRecordWidth() const { return videoRecordWidth_; }
    int videoRecordHeight() const { return videoRecordHeight_; }
    bool recording() const { return isRecording; }

protected:
    void paint(QPainter& g) override;

private:
    // Wrappers of single grabber calls.
    static int OpenDefaultComponent(QStringView type);
    static capture::Code SGInitialize(int grabber);
    static capture::Code SGSetGWorld(int grabber, const std::shared_ptr<capture::DrawingWorld>& world, int device);
    static capture::Code SGSetDataRef(int grabber, int dataRef, int dataRefType, int flags);
    capture::Code SGStartPreview(int grabber);
    static capture::Code SGIdle(int grabber);
    capture::Code SGPause(int grabber, int pause);
    capture::Code SGStop(int grabber);
    static capture::Code SGRelease(int grabber);
    void SGRecord();
    capture::Code IdleResult();
    void CreateSGChannel();
    void makeChannel(capture::MediaKind kind);
    // The setters of VideoEnabled and SoundEnabled: a new channel of the kind, or the one held disposed.
    void enableChannel(capture::MediaKind kind, bool enabled);
    void DestroyImageSeqs();
    // Fetches the channel's device list into `held`; the code of the fetch.
    capture::Code fetchDeviceList(int channel, std::optional<capture::DeviceList>& held, int* selected = nullptr);
    QString deviceName(int channel) const;
    QString runSettingsDialog(int channel, capture::MediaKind kind);
    void raiseError(capture::Code code);
    // The surface of the canvas's window that the grabber draws into.
    std::shared_ptr<capture::DrawingWorld> windowPort();
    void forgetFrames();
    // A frame that the grabber hands over while it records without a movie.
    static capture::Code DataProc(int channel, const QImage& frame, qint64 time, int refCon);
    void frameArrived(const QImage& frame);

    int theSGComp = 0;
    int sgVideoChannel = 0;
    int sgSoundChannel = 0;
    bool mPauseEnabled = false;
    bool mPreviewWhileRecording = false;
    bool VideoPreviewState = false;
    int refCon_ = 0;
    std::unique_ptr<GWorldWrapper> GWorld;
    std::shared_ptr<capture::DrawingWorld> port_;
    bool frameShown_ = false;
    std::optional<capture::DeviceList> theSGVideoDeviceList;
    std::optional<capture::DeviceList> theSGSoundDeviceList;
    std::unique_ptr<GWorldWrapper> decompGworld;
    QImage decompPicture_;
    bool matrixChanged = false;
    int lasttimevalue = -1;
    bool isRecording = false;
    int videoRecordWidth_ = 0;
    int videoRecordHeight_ = 0;
    QString LastError_;
    bool closed_ = false;
};

}  // namespace ambrel::ui
