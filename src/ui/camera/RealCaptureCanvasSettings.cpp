// The capture canvas's channel settings: picture adjustments, compression, frame rate and time
// scales, and the sound channel's format, volume and input device.
#include "capture/CaptureValues.h"
#include "capture/Components.h"
#include "capture/Grabber.h"
#include "ui/camera/RealCaptureCanvas.h"

namespace ambrel::ui {

using capture::Code;
using capture::kOk;

// --- Picture adjustments --------------------------------------------------------------------------

int RealCaptureCanvas::adjustment(capture::PictureControl which) {
    // Starts at 0 and is also returned as 0 when the camera refuses the read, so a caller can tell
    // a failed read from a real setting of 0 only by the error raised.
    int value = 0;
    const Code code = onGrabber([&](capture::Grabber& g) { return g.pictureControl(sgVideoChannel, which, value); });
    if (code != kOk) {
        raiseError(code);
        return 0;
    }
    return value;
}

// The cast wraps modulo 65536 instead of clamping: -1 is sent as 65535 and 70000 as 4464. A caller
// that wants a limit has to apply it before the call.
void RealCaptureCanvas::adjust(capture::PictureControl which, int value) {
    // The camera takes a 16-bit value: an argument is narrowed to it, as the camera's own unit.
    const int narrowed = static_cast<std::uint16_t>(value);
    const Code code =
        onGrabber([&](capture::Grabber& g) { return g.setPictureControl(sgVideoChannel, which, narrowed); });
    if (code != kOk) raiseError(code);
}

// --- Compression ----------------------------------------------------------------------------------

capture::VideoCompression RealCaptureCanvas::compression() {
    // A failed read is reported, yet the structure is still returned with whatever it holds by
    // then. Callers therefore get a usable object in every case, but not a sign of failure.
    capture::VideoCompression settings;
    const Code code = onGrabber([&](capture::Grabber& g) { return g.videoCompression(sgVideoChannel, settings); });
    if (code != kOk) raiseError(code);
    return settings;
}

// Reads the whole compression structure, lets the caller alter it and writes the whole structure
// back, because the grabber takes the settings only as one piece. The change should touch just its
// own field; the others go back as they were read. A failed read does not stop the write, so one
// call can raise two errors.
void RealCaptureCanvas::compress(const std::function<void(capture::VideoCompression&)>& change) {
    capture::VideoCompression settings = compression();
    change(settings);
    const Code code = onGrabber([&](capture::Grabber& g) { return g.setVideoCompression(sgVideoChannel, settings); });
    if (code != kOk) raiseError(code);
}

QString RealCaptureCanvas::VideoCompressionType() {
    capture::VideoCompression settings;
    // Asks the grabber directly and not through compression(), which would raise an error. Here a
    // failed read stays silent and the text is made from the type the structure then holds.
    std::ignore = onGrabber([&](capture::Grabber& g) { return g.videoCompression(sgVideoChannel, settings); });
    return capture::fourCharText(settings.type);
}

void RealCaptureCanvas::VideoCompressionType(const QString& type) {
    capture::VideoCompression settings;
    // The current settings are read first so that the write below keeps depth, qualities and key
    // frame rate. Unlike in compress(), a failure of this read is not reported; only the write's
    // result is.
    std::ignore = onGrabber([&](capture::Grabber& g) { return g.videoCompression(sgVideoChannel, settings); });
    settings.type = OSTypeToLong(type);
    const Code code = onGrabber([&](capture::Grabber& g) { return g.setVideoCompression(sgVideoChannel, settings); });
    if (code != kOk) raiseError(code);
}

void RealCaptureCanvas::VideoDepth(int depth) {
    // The depth field is 16 bits wide, hence the cast; the qualities and the key frame rate below
    // are passed on as they come.
    compress([&](capture::VideoCompression& c) { c.depth = static_cast<std::int16_t>(depth); });
}

void RealCaptureCanvas::VideoSpatialQuality(int quality) {
    compress([&](capture::VideoCompression& c) { c.spatialQuality = quality; });
}

void RealCaptureCanvas::VideoTemporalQuality(int quality) {
    compress([&](capture::VideoCompression& c) { c.temporalQuality = quality; });
}

void RealCaptureCanvas::VideoKeyFrameRate(int rate) {
    compress([&](capture::VideoCompression& c) { c.keyFrameRate = rate; });
}

// --- Frame rate and time scales -------------------------------------------------------------------

double RealCaptureCanvas::VideoFrameRate() {
    double rate = 0;
    const Code code = onGrabber([&](capture::Grabber& g) { return g.frameRate(sgVideoChannel, rate); });
    if (code != kOk) raiseError(code);
    // The rate is a 16.16 number of frames a second.
    return capture::fixedToDouble(capture::doubleToFixed(rate));
}

void RealCaptureCanvas::VideoFrameRate(double perSecond) {
    // The rate is brought to a 16.16 value before it is sent, so the camera is given a number that
    // the getter above can also express. 7.5 is 491520 in that form (7.5 * 65536) and passes
    // through unchanged.
    const double rate = capture::fixedToDouble(capture::doubleToFixed(perSecond));
    const Code code = onGrabber([&](capture::Grabber& g) { return g.setFrameRate(sgVideoChannel, rate); });
    if (code != kOk) raiseError(code);
}

int RealCaptureCanvas::VideoTimeScale() {
    // Stays 0 if the call writes nothing, so callers must not divide by the result without testing
    // it. When the scale is 0 after a successful call, the error handler is given kOk as its code.
    std::int32_t scale = 0;
    const Code code = onGrabber([&](capture::Grabber& g) { return g.channelTimeScale(sgVideoChannel, scale); });
    // A time scale of 0 is no time scale, though nothing failed.
    if (code != kOk || scale == 0) raiseError(code);
    return scale;
}

int RealCaptureCanvas::SoundTimeScale() {
    // Follows the same rule as VideoTimeScale(): a scale of 0 raises an error even when the call
    // itself succeeded, and 0 is still returned.
    std::int32_t scale = 0;
    const Code code = onGrabber([&](capture::Grabber& g) { return g.channelTimeScale(sgSoundChannel, scale); });
    if (code != kOk || scale == 0) raiseError(code);
    return scale;
}

// --- Sound channel settings -----------------------------------------------------------------------

capture::SoundFormat RealCaptureCanvas::soundFormat() {
    // The quiet read behind the getters for compression type and sample rate: on failure they work
    // on the structure as it stands and no error is raised. Changes go through changeSoundFormat()
    // instead, which does report a failed read.
    capture::SoundFormat format;
    std::ignore = onGrabber([&](capture::Grabber& g) { return g.soundFormat(sgSoundChannel, format); });
    return format;
}

// The sound counterpart of compress(): one read, one change, one write of the complete format, so
// that setting the sample size does not disturb channels, compression or rate. The change runs and
// the write is tried even after a failed read, and each failure is raised separately.
void RealCaptureCanvas::changeSoundFormat(const std::function<void(capture::SoundFormat&)>& change) {
    capture::SoundFormat format;
    Code code = onGrabber([&](capture::Grabber& g) { return g.soundFormat(sgSoundChannel, format); });
    if (code != kOk) raiseError(code);
    change(format);
    code = onGrabber([&](capture::Grabber& g) { return g.setSoundFormat(sgSoundChannel, format); });
    if (code != kOk) raiseError(code);
}

void RealCaptureCanvas::SoundSampleSize(int size) {
    changeSoundFormat([&](capture::SoundFormat& f) { f.sampleSize = static_cast<std::int16_t>(size); });
}

void RealCaptureCanvas::SoundChannelCount(int channels) {
    changeSoundFormat([&](capture::SoundFormat& f) { f.channels = static_cast<std::int16_t>(channels); });
}

QString RealCaptureCanvas::SoundCompressionType() { return capture::fourCharText(soundFormat().compression); }

void RealCaptureCanvas::SoundCompressionType(const QString& type) {
    changeSoundFormat([&](capture::SoundFormat& f) { f.compression = OSTypeToLong(type); });
}

int RealCaptureCanvas::SoundSampleRate() { return capture::fixed2int(soundFormat().rate); }

void RealCaptureCanvas::SoundSampleRate(int rate) {
    // The rate is kept as an unsigned 16.16 number, whole hertz in the upper half. The cast has to
    // come before the shift: 44100 << 16 is 2890137600, more than a signed 32-bit integer holds.
    // The upper half has room for rates up to 65535.
    changeSoundFormat([&](capture::SoundFormat& f) { f.rate = static_cast<std::uint32_t>(rate) << 16; });
}

int RealCaptureCanvas::SoundVolume() {
    int volume = 0;
    std::ignore = onGrabber([&](capture::Grabber& g) { return g.channelVolume(sgSoundChannel, volume); });
    // The volume is read as a signed 16-bit number: 256 stays 256, while 65535 comes back as -1. A
    // failed read gives 0 without an error.
    return static_cast<std::int16_t>(volume);
}

void RealCaptureCanvas::SoundVolume(int volume) {
    // The value goes out without narrowing, and a refusal is ignored, as in the getter.
    std::ignore = onGrabber([&](capture::Grabber& g) { return g.setChannelVolume(sgSoundChannel, volume); });
}

// Fetches the sound channel's input device anew for each call. A failure is raised here, so
// callers do not report it again; they only have to test for null before using the pointer, and
// they do not delete it.
capture::SoundInput* RealCaptureCanvas::soundInputDevice() {
    capture::SoundInput* input = nullptr;
    const Code code = onGrabber([&](capture::Grabber& g) { return g.soundInput(sgSoundChannel, input); });
    if (code != kOk) raiseError(code);
    return input;
}

double RealCaptureCanvas::SoundInputGain() {
    double gain = 0;
    // With no input device the gain stays 0, the same result as a real gain of 0.
    if (capture::SoundInput* input = soundInputDevice()) {
        if (const Code code = input->gain(gain); code != kOk) raiseError(code);
    }
    // Gain is a 16.16 number.
    return capture::fixedToDouble(capture::doubleToFixed(gain));
}

void RealCaptureCanvas::SoundInputGain(double gain) {
    if (capture::SoundInput* input = soundInputDevice()) {
        const Code code = input->setGain(capture::fixedToDouble(capture::doubleToFixed(gain)));
        if (code != kOk) raiseError(code);
    }
}

int RealCaptureCanvas::SoundInput() {
    capture::SoundInput* input = soundInputDevice();
    // -1 stands for no source, whether the device is absent or its source can't be read.
    if (input == nullptr) return -1;
    int source = 0;
    if (const Code code = input->inputSource(source); code != kOk) {
        raiseError(code);
        return -1;
    }
    // The device counts its sources from 1, callers count from 0: device source 1 is returned as
    // 0, source 3 as 2.
    return source - 1;
}

void RealCaptureCanvas::SoundInput(int source) {
    // Without an input device there is nothing to choose on, and nothing to report.
    capture::SoundInput* input = nullptr;
    // Goes to the grabber directly because soundInputDevice() would raise an error for the absent
    // device.
    if (onGrabber([&](capture::Grabber& g) { return g.soundInput(sgSoundChannel, input); }) != kOk) return;
    // Undoes the getter's shift: source 0 here selects the device's source 1.
    if (const Code code = input->setInputSource(source + 1); code != kOk) raiseError(code);
}

bool RealCaptureCanvas::SoundLevelMeterActive() {
    capture::SoundInput* input = soundInputDevice();
    // No separate on/off flag is kept: the meter counts as active as long as the device meters at
    // least one channel.
    return input != nullptr && input->meterChannels() > 0;
}

void RealCaptureCanvas::SoundLevelMeterActive(bool active) {
    // Switching on meters as many channels as the sound channel has; switching off sets the count
    // to 0, which the getter above reads as inactive.
    const int channels = active ? SoundChannelCount() : 0;
    if (capture::SoundInput* input = soundInputDevice()) input->setMeter(channels);
}

int RealCaptureCanvas::SoundLevelMeterChannelCount() {
    capture::SoundInput* input = soundInputDevice();
    return input != nullptr ? input->meterChannels() : 0;
}

int RealCaptureCanvas::SoundLevelMeterLeft() {
    capture::SoundInput* input = soundInputDevice();
    // Level index 0 is the left channel and 1, used below, the right. Without a device both give
    // 0, which looks the same as silence.
    return input != nullptr ? input->level(0) : 0;
}

int RealCaptureCanvas::SoundLevelMeterRight() {
    capture::SoundInput* input = soundInputDevice();
    return input != nullptr ? input->level(1) : 0;
}

int RealCaptureCanvas::SoundAGCActive() {
    // Kept as an int and passed through unchanged in both directions; 0 is also the answer when
    // there is no device.
    int on = 0;
    if (capture::SoundInput* input = soundInputDevice()) {
        if (const Code code = input->automaticGain(on); code != kOk) raiseError(code);
    }
    return on;
}

void RealCaptureCanvas::SoundAGCActive(int on) {
    if (capture::SoundInput* input = soundInputDevice()) {
        if (const Code code = input->setAutomaticGain(on); code != kOk) raiseError(code);
    }
}

bool RealCaptureCanvas::SoundDeviceAvailable(int index) {
    // The list is fetched again at every call, so the index is checked against the devices present
    // now and the shared theSGSoundDeviceList is refreshed as a side effect.
    if (const Code code = fetchDeviceList(sgSoundChannel, theSGSoundDeviceList); code != kOk) {
        raiseError(code);
        return false;
    }
    // An index outside the list is simply not available and raises no error: with two devices, 0
    // and 1 are valid. The negative test must precede the cast below, which would turn -1 into a
    // huge position.
    if (index < 0 || index >= static_cast<int>(theSGSoundDeviceList->size())) return false;
    return (*theSGSoundDeviceList)[static_cast<std::size_t>(index)].available;
}

}  // namespace ambrel::ui
