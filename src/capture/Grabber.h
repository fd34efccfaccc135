#pragma once

#include "capture/CaptureBackend.h"
#include "capture/CaptureCodes.h"
#include "capture/CaptureDevices.h"
#include "capture/MovieRecording.h"
#include "capture/SoundInput.h"
#include "capture/VideoCodec.h"

#include <QByteArray>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <functional>
#include <memory>
#include <span>
#include <vector>

namespace ambrel::capture {

// Pixels that a grabber draws preview frames into (a window's surface), with whom to tell.
struct DrawingWorld {
    QImage pixels;                                   // 32 bits a pixel
    QPoint origin;                                   // the window coordinates of pixel (0, 0)
    std::function<void(const QRect& area)> changed;  // the area drawn, in window coordinates
};

// A channel's usage bits.
inline constexpr int kUsageRecord = 1, kUsagePreview = 2, kUsagePlayDuringRecord = 4;
// A channel's play flags: 0 normal, 1 fast, 2 high quality, 4 all data, 8 pre-mix, 16 post-mix,
// 32 pre-conversion, 64 post-conversion. Fast previews are scaled without smoothing.
inline constexpr int kPlayFast = 1, kAllPlayFlags = 127;
// The data reference flag of a recording that makes no movie: its frames go to the data procedure.
inline constexpr int kDataRefDontMakeMovie = 0x20;
// Frames are asked of the devices at this size.
inline constexpr QSize kSourceSize(640, 480);

// Receives each block while a recording without a movie runs: a video channel's frame as its
// compressor made it, or a sound channel's chunk of sample frames; `time` counts the channel's time
// units from the start of the recording; refCon is the value registered with the procedure.
using DataProc = std::function<Code(int channel, std::span<const std::uint8_t> data, qint64 time, int refCon)>;
// What a channel has, as its information flags tell: bounds (video) and a volume (sound).
inline constexpr int kChannelHasBounds = 1, kChannelHasVolume = 2;

// One sequence grabber over a back end: channels (one per device in use), each with its device,
// input, bounds, usage and play flags; preview and record modes, pause; frames taken from the
// devices each time it is idled, drawn into its world at the video channels' bounds, handed to a
// data procedure, and grabbed as pictures. Everything runs on the caller's thread, without waiting
// for a device, except a grab before the first frame arrived.
class Grabber {
public:
    explicit Grabber(std::shared_ptr<CaptureBackend> backend);
    ~Grabber();
    Grabber(const Grabber&) = delete;
    Grabber& operator=(const Grabber&) = delete;

    [[nodiscard]] Code initialize();
    [[nodiscard]] Code setWorld(std::shared_ptr<DrawingWorld> world);
    const std::shared_ptr<DrawingWorld>& world() const { return world_; }
    [[nodiscard]] Code setDataRef(int flags);
    [[nodiscard]] Code setDataProc(DataProc procedure, int refCon);
    [[nodiscard]] Code setDataOutput(const QString& file, int flags);
    [[nodiscard]] Code prepare(bool preview, bool record);

    // Channels are numbered from 1 and never renumbered; a new video channel takes the first
    // available camera, a sound channel the first sound input.
    [[nodiscard]] Code newChannel(MediaKind kind, int& channel);
    [[nodiscard]] Code disposeChannel(int channel);
    [[nodiscard]] Code setChannelBounds(int channel, const QRect& bounds);
    [[nodiscard]] Code channelBounds(int channel, QRect& bounds) const;
    [[nodiscard]] Code setChannelUsage(int channel, int usage);
    [[nodiscard]] Code channelUsage(int channel, int& usage) const;
    [[nodiscard]] Code channelPlayFlags(int channel, int& flags) const;
    [[nodiscard]] Code setChannelPlayFlags(int channel, int flags);
    // The channel at position `index` (from 1) in creation order.
    [[nodiscard]] Code channelAt(int index, int& channel, MediaKind& kind) const;

    // The devices of the channel's kind, the channel's own device counted as available; `selected`
    // is the position of the channel's device in the list (-1 when it is gone).
    [[nodiscard]] Code deviceList(int channel, DeviceList& list, int& selected);
    [[nodiscard]] Code channelDeviceAndInputNames(int channel, QString& device, QString& input, int& inputNumber) const;
    // Moves the channel to another device or input of its kind's list; a running stream goes on
    // from the new one. When the new device cannot be opened the channel keeps the old one.
    [[nodiscard]] Code selectDevice(int channel, int device, int input);
    // The size of the frames that the channel's device delivers.
    [[nodiscard]] Code imageSize(int channel, QSize& size) const;

    [[nodiscard]] Code startPreview();
    // A recording to the output (or the data procedure): a movie replaces the output's file only
    // once the recording started. A recording that runs is finished first; one that cannot be
    // finished gives its code and nothing new starts.
    [[nodiscard]] Code startRecord();
    // The recording's movie is finished (its code when it cannot be) and the devices stop.
    [[nodiscard]] Code stop();
    [[nodiscard]] Code pause(int pause);
    // Gives the devices back (they stay the channels'; the next start opens them again).
    [[nodiscard]] Code release();
    [[nodiscard]] Code idle();
    [[nodiscard]] Code mode(bool& previewing, bool& recording) const;
    bool paused() const { return paused_; }

    // What a channel is and how its samples are described; its time units a second.
    [[nodiscard]] Code channelInfo(int channel, int& flags) const;
    [[nodiscard]] Code sampleDescription(int channel, SampleDescription& description);
    [[nodiscard]] Code channelTimeScale(int channel, std::int32_t& scale);
    // A video channel's device: its picture adjustments and its frame rate.
    [[nodiscard]] Code pictureControl(int channel, PictureControl which, int& value);
    [[nodiscard]] Code setPictureControl(int channel, PictureControl which, int value);
    [[nodiscard]] Code frameRate(int channel, double& perSecond);
    [[nodiscard]] Code setFrameRate(int channel, double perSecond);
    // A video channel's compression for recording.
    [[nodiscard]] Code videoCompression(int channel, VideoCompression& settings) const;
    [[nodiscard]] Code setVideoCompression(int channel, const VideoCompression& settings);
    // Recorded frames are compressed at this size (empty: the size the device delivers).
    void setRecordSize(QSize size) { recordSize_ = size; }
    // A sound channel's recording format, its volume (0x100 leaves the sound as it is) and its
    // input device, opened for its settings (its sound is captured only while recording).
    [[nodiscard]] Code soundFormat(int channel, SoundFormat& format) const;
    [[nodiscard]] Code setSoundFormat(int channel, const SoundFormat& format);
    [[nodiscard]] Code channelVolume(int channel, int& volume) const;
    [[nodiscard]] Code setChannelVolume(int channel, int volume);
    [[nodiscard]] Code soundInput(int channel, SoundInput*& input);

    // A picture of the video channel's newest frame scaled to `size`.
    [[nodiscard]] Code grabPicture(QSize size, QImage& picture);

    // The grabber's channels and their settings as bytes, and back: a restore replaces every channel
    // (bytes that are not settings leave none); a saved channel whose device is not there or does not
    // open is left out, and the code of the first one is given once the others are restored.
    [[nodiscard]] Code settings(QByteArray& saved) const;
    [[nodiscard]] Code setSettings(const QByteArray& saved);

    struct Channel;

private:
    Channel* find(int channel) const;
    Channel* videoChannel() const;
    [[nodiscard]] Code openDevice(Channel& channel, const DeviceEntry& device, int input);
    [[nodiscard]] Code startStreams();
    void stopStreams();
    void draw(const Channel& channel, const QImage& frame);
    [[nodiscard]] Code startRecording();
    [[nodiscard]] Code stopRecording();
    [[nodiscard]] Code recordFrame(Channel& channel, const QImage& frame, qint64 timeUs);
    [[nodiscard]] Code recordSound(Channel& channel);
    [[nodiscard]] Code deliver(Channel& channel, std::span<const std::uint8_t> data, qint64 time, bool key);
    [[nodiscard]] Code encoderFor(Channel& channel, QSize frameSize);

    std::shared_ptr<CaptureBackend> backend_;
    std::vector<std::unique_ptr<Channel>> channels_;
    int nextChannel_ = 1;
    bool initialized_ = false;
    bool previewing_ = false;
    bool recording_ = false;
    bool paused_ = false;
    int dataRefFlags_ = 0;
    QString output_;
    DataProc dataProc_;
    int refCon_ = 0;
    QSize recordSize_;
    Code soundFailure_ = kOk;
    std::unique_ptr<MovieRecording> movie_;
    std::shared_ptr<DrawingWorld> world_;
};

}  // namespace ambrel::capture
