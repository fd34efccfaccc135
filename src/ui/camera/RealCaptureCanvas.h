#pragma once

#include "capture/AvcDeck.h"
#include "capture/CaptureCodes.h"
#include "capture/CaptureDevices.h"
#include "capture/FrameSource.h"
#include "capture/IidcCamera.h"
#include "platform/widgets/Canvas.h"
#include "ui/camera/CameraSettings.h"
#include "ui/camera/CarbonTimer.h"
#include "ui/camera/GWorldWrapper.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QTransform>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>

namespace ambrel::capture {
class Grabber;
class MovieRecording;
class VideoDecoder;
}  // namespace ambrel::capture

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

    // Pictures, frame sizes and recording. Record writes a movie at the file (or, for a picture's
    // name, a numbered picture a frame): a file that is there is replaced only once the recording has
    // started, and a recording that does not start raises Error with its code and leaves it. Stop ends
    // it: with UseDataProc it finishes the movie that the canvas builds and the preview goes on,
    // without it the grabber stops (finishing its movie), gives its devices back and previews again.
    // Failures raise Error with their code, and Stop returns the first one.
    QImage GrabPicture(int width, int height);
    int VideoWidth();
    int VideoHeight();
    void VideoRecordSize(int width, int height);
    void Record(const QString& file);
    capture::Code Stop();

    // Picture adjustments: the camera's own, 0 to 65535, read and set at every access (a refused one
    // raises Error; a refused read gives 0).
    int VideoBrightness() { return adjustment(capture::PictureControl::Brightness); }
    void VideoBrightness(int value) { adjust(capture::PictureControl::Brightness, value); }
    int VideoContrast() { return adjustment(capture::PictureControl::Contrast); }
    void VideoContrast(int value) { adjust(capture::PictureControl::Contrast, value); }
    int VideoHue() { return adjustment(capture::PictureControl::Hue); }
    void VideoHue(int value) { adjust(capture::PictureControl::Hue, value); }
    int VideoSaturation() { return adjustment(capture::PictureControl::Saturation); }
    void VideoSaturation(int value) { adjust(capture::PictureControl::Saturation, value); }
    int VideoSharpness() { return adjustment(capture::PictureControl::Sharpness); }
    void VideoSharpness(int value) { adjust(capture::PictureControl::Sharpness, value); }
    int VideoWhiteLevel() { return adjustment(capture::PictureControl::WhiteLevel); }
    void VideoWhiteLevel(int value) { adjust(capture::PictureControl::WhiteLevel, value); }
    static constexpr int kAdjustmentMin = 0, kAdjustmentMax = 65535, kAdjustmentDefault = 32767;
    static int VideoBrightnessMin() { return kAdjustmentMin; }
    static int VideoBrightnessMax() { return kAdjustmentMax; }
    static int VideoBrightnessDefault() { return 7761; }
    static int VideoContrastMin() { return kAdjustmentMin; }
    static int VideoContrastMax() { return kAdjustmentMax; }
    static int VideoContrastDefault() { return kAdjustmentDefault; }
    static int VideoHueMin() { return kAdjustmentMin; }
    static int VideoHueMax() { return kAdjustmentMax; }
    static int VideoHueDefault() { return kAdjustmentDefault; }
    static int VideoSaturationMin() { return kAdjustmentMin; }
    static int VideoSaturationMax() { return kAdjustmentMax; }
    static int VideoSaturationDefault() { return kAdjustmentDefault; }
    static int VideoSharpnessMin() { return kAdjustmentMin; }
    static int VideoSharpnessMax() { return kAdjustmentMax; }
    static int VideoSharpnessDefault() { return kAdjustmentDefault; }
    static int VideoWhiteLevelMin() { return kAdjustmentMin; }
    static int VideoWhiteLevelMax() { return kAdjustmentMax; }
    static int VideoWhiteLevelDefault() { return kAdjustmentDefault; }
    // Display transformations of the frames that the data procedure shows, from the next frame on.
    bool VideoFlipHorizontal() const { return gFlipH; }
    void VideoFlipHorizontal(bool flip);
    bool VideoFlipVertical() const { return gFlipV; }
    void VideoFlipVertical(bool flip);
    void VideoRotate(bool rotate, int degrees);
    bool VideoRotate() const { return gRotate; }

    // Compression of recorded frames.
    QString VideoCompressionType();
    void VideoCompressionType(const QString& type);
    int VideoDepth() { return compression().depth; }
    void VideoDepth(int depth);
    int VideoSpatialQuality() { return compression().spatialQuality; }
    void VideoSpatialQuality(int quality);
    int VideoTemporalQuality() { return compression().temporalQuality; }
    void VideoTemporalQuality(int quality);
    int VideoKeyFrameRate() { return compression().keyFrameRate; }
    void VideoKeyFrameRate(int rate);

    // Sound channel settings (of the channel that SoundEnabled makes).
    int SoundSampleSize() { return soundFormat().sampleSize; }
    void SoundSampleSize(int size);
    int SoundChannelCount() { return soundFormat().channels; }
    void SoundChannelCount(int channels);
    QString SoundCompressionType();
    void SoundCompressionType(const QString& type);
    int SoundSampleRate();
    void SoundSampleRate(int rate);
    int SoundVolume();
    void SoundVolume(int volume);
    double SoundInputGain();
    void SoundInputGain(double gain);
    int SoundInput();
    void SoundInput(int source);
    bool SoundLevelMeterActive();
    void SoundLevelMeterActive(bool active);
    int SoundLevelMeterChannelCount();
    int SoundLevelMeterLeft();
    int SoundLevelMeterRight();
    bool SoundDeviceAvailable(int index);

    // Frame rate and time scales.
    double VideoFrameRate();
    void VideoFrameRate(double perSecond);
    int VideoTimeScale();
    int SoundTimeScale();

    // Record mode and the data procedure's decompression.
    bool RecordState();
    void Resize();

    // FireWire camcorders and decks: AV/C commands to the first device with a tape subunit.
    void DeviceControlAVCCommand(int ctype, int subunit, int opcode, int operand);
    std::optional<capture::AvcResponse> DeviceControlAVCQuery(int ctype, int subunit, int opcode, int operand);
    void DeviceControlPlay() { DeviceControlAVCCommand(0x00, 0x20, 0xc3, 0x75); }
    void DeviceControlStop();
    void DeviceControlFreeze() { DeviceControlAVCCommand(0x00, 0x20, 0xc3, 0x7d); }
    void DeviceControlFastForward() { DeviceControlAVCCommand(0x00, 0x20, 0xc4, 0x75); }
    void DeviceControlRewind() { DeviceControlAVCCommand(0x00, 0x20, 0xc4, 0x65); }
    void DeviceControlRewindPlay() { DeviceControlAVCCommand(0x00, 0x20, 0xc3, 0x4e); }
    void DeviceControlFastForwardPlay() { DeviceControlAVCCommand(0x00, 0x20, 0xc3, 0x3e); }
    void DeviceControlNextFrame() { DeviceControlAVCCommand(0x00, 0x20, 0xc3, 0x30); }
    void DeviceControlPreviousFrame() { DeviceControlAVCCommand(0x00, 0x20, 0xc3, 0x40); }
    void DeviceControlSlowForward() { DeviceControlAVCCommand(0x00, 0x20, 0xc3, 0x35); }
    void DeviceControlSlowReverse() { DeviceControlAVCCommand(0x00, 0x20, 0xc3, 0x45); }
    void DeviceControlRecord() { DeviceControlAVCCommand(0x00, 0x20, 0xc2, 0x75); }
    bool DeviceIsLoading() { return transportModeIs(capture::kModeLoad); }
    bool DeviceIsPlaying() { return transportModeIs(capture::kModePlay); }
    bool DeviceIsRecording() { return transportModeIs(capture::kModeRecord); }
    bool DeviceIsWinding() { return transportModeIs(capture::kModeWind); }

    // IIDC camera features by four-character type; -1 for a feature the camera does not support.
    virtual void IIDCFeature(std::int32_t type, int value);
    virtual int IIDCFeatureMaximum(std::int32_t type);
    virtual int IIDCFeatureMinimum(std::int32_t type);
    virtual int IIDCFeatureValue(std::int32_t type);
    virtual bool isIIDC();
    virtual bool isIIDCFeatureSupported(const QString& name, std::int32_t type);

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
    // Restores saved settings; a saved channel whose device is not there or does not open raises
    // Error with its code, and the grabber goes on with the channels that were restored. Bytes that
    // are no settings leave no channel, untold.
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
    // The size of a recorded movie's video track, one side at a time (nothing in the program sets them
    // so; VideoRecordSize sets both).
    int VideoRecordWidth() const { return videoRecordWidth_; }
    void VideoRecordWidth(int width);
    int VideoRecordHeight() const { return videoRecordHeight_; }
    void VideoRecordHeight(int height);
    // A handle's bytes as a string: the bytes taken and the handle released, or "" with an empty
    // handle left as it is.
    static QByteArray HandleToString(std::optional<QByteArray>& handle);
    bool recording() const { return isRecording; }
    int lastTimeValue() const { return lasttimevalue; }
    bool matrixPending() const { return matrixChanged; }
    bool decompressing() const { return decompSeq != nullptr; }
    const QImage& decompressedFrame() const { return decompPicture_; }

protected:
    void paint(QPainter& g) override;

private:
    // A call on the canvas's grabber, held from Initialize on; kNoGrabber while there is none.
    template <class F>
    capture::Code onGrabber(F&& call) const {
        return grabber_ != nullptr ? call(*grabber_) : capture::kNoGrabber;
    }

    // Wrappers of single grabber calls, by the grabber's component instance.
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
    // SGStop, raising Error for a failure of the grabber's (a movie that could not be finished).
    void stopAndTell();
    void CreateSGChannel();
    void makeChannel(capture::MediaKind kind);
    // The setters of VideoEnabled and SoundEnabled: a new channel of the kind, or the one held disposed.
    void enableChannel(capture::MediaKind kind, bool enabled);
    void DestroyImageSeqs();
    // Fetches the channel's device list into `held`; the code of the fetch.
    capture::Code fetchDeviceList(int channel, std::optional<capture::DeviceList>& held, int* selected = nullptr);
    QString deviceName(int channel) const;
    QString runSettingsDialog(int channel, capture::MediaKind kind, const CameraSettings::Filter& filter = {});
    // A settings dialog filter that leaves every event to the dialog; nothing installs it.
    static bool SeqGrabberModalFilterProc2(QObject* dialog, QEvent* event, int itemHit, int refCon);
    void raiseError(capture::Code code);
    // The surface of the canvas's window that the grabber draws into.
    std::shared_ptr<capture::DrawingWorld> windowPort();
    void forgetFrames();
    // A block that the grabber hands over while it records without a movie.
    static capture::Code DataProc(int channel, std::span<const std::uint8_t> data, qint64 time, int refCon);
    void blockArrived(int channel, int flags, std::span<const std::uint8_t> data, qint64 time);
    void triggerPaintEvent(QPainter& g);
    QTransform displayMatrix(const QRect& frame) const;
    void transformationChanged();

    // Movie recording with the data procedure, through the capture layer's movie recording: each
    // step's code, its failure raised.
    capture::Code createmoviestorage(const QString& file);
    capture::Code addtracksToMovie();
    capture::Code AppendDataProcDataToMovie(int channel, std::span<const std::uint8_t> data, int duration);
    capture::Code FinishMovieEdits();
    // The sound channel whose chunks a movie's sound track takes: the one kept, or the one the set-up made.
    int movieSoundChannel() const;
    void recordSizeChanged();

    // Record mode.
    static capture::Code SGStartRecord(int grabber);
    void SGPrepare();

    int adjustment(capture::PictureControl which);
    void adjust(capture::PictureControl which, int value);
    capture::VideoCompression compression();
    void compress(const std::function<void(capture::VideoCompression&)>& change);
    capture::SoundFormat soundFormat();
    void changeSoundFormat(const std::function<void(capture::SoundFormat&)>& change);
    capture::SoundInput* soundInputDevice();
    int SoundAGCActive();
    void SoundAGCActive(int on);
    bool transportModeIs(int mode);
    void DeviceStatus();
    // The feature settings read of an IIDC feature (the default settings with `defaults`).
    struct FeatureRead;
    std::optional<FeatureRead> readFeature(std::int32_t type, bool defaults = false);
    int IIDCDefaultValue(std::int32_t type);
    void isIIDCFocusPointSupported(const QString& name, std::int32_t type);
    void isIIDCLightingHintSupported(const QString& name, std::int32_t type);
    void isIIDCTriggerSupported(const QString& name, std::int32_t type);
    void reportFeature(const QString& name, std::int32_t type, std::int32_t atom);

    int theSGComp = 0;
    capture::Grabber* grabber_ = nullptr;  // the open grabber of theSGComp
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
    std::unique_ptr<capture::VideoDecoder> decompSeq;
    std::unique_ptr<GWorldWrapper> displayGworld;
    std::optional<QTransform> displaySeq;
    bool matrixChanged = false;
    int lasttimevalue = -1;
    bool isRecording = false;
    std::unique_ptr<capture::MovieRecording> outputMovie;
    // The channels whose blocks the movie's video and sound tracks take (0: none).
    int myvideotrack = 0;
    int mysoundtrack = 0;
    bool gotaudio = false;
    int videoRecordWidth_ = 0;
    int videoRecordHeight_ = 0;
    QString LastError_;
    bool closed_ = false;
};

}  // namespace ambrel::ui
