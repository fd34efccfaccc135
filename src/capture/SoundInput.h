#pragma once

#include "capture/CaptureCodes.h"

#include <QByteArray>

#include <cstdint>

namespace ambrel::capture {

// The format a sound channel records in: sample size in bits, channels, compression as a
// four-character code ("twos" signed big-endian, "sowt" signed little-endian, "raw " unsigned 8-bit)
// and the rate as an unsigned 16.16 number of sample frames a second.
struct SoundFormat {
    int sampleSize = 16;
    int channels = 2;
    std::int32_t compression = 0x74776f73;  // "twos"
    std::uint32_t rate = 44100u << 16;
    friend bool operator==(const SoundFormat&, const SoundFormat&) = default;
};
// Whether sound can be recorded in that format.
bool soundFormatKnown(const SoundFormat& format);
// Sound of that format at a channel volume (0x100 as it is, 0 silent), held at the format's ends.
void scaleSound(QByteArray& chunk, const SoundFormat& format, int volume);

// A sound input device: its settings (gain, input source, automatic gain control), its level
// meter, and the sound it captures. Nothing reaches the device's sound until start().
class SoundInput {
public:
    virtual ~SoundInput();

    // Gain as a factor (1.0 leaves the level as it is).
    [[nodiscard]] virtual Code gain(double& factor) = 0;
    [[nodiscard]] virtual Code setGain(double factor) = 0;
    // The input source, counted from 1.
    [[nodiscard]] virtual Code inputSource(int& source) = 0;
    [[nodiscard]] virtual Code setInputSource(int source) = 0;
    [[nodiscard]] virtual Code automaticGain(int& on) = 0;
    [[nodiscard]] virtual Code setAutomaticGain(int on) = 0;

    [[nodiscard]] virtual Code start(const SoundFormat& format) = 0;
    virtual void stop() = 0;
    // The sound captured since the last read: whole sample frames in the format started.
    [[nodiscard]] virtual Code read(QByteArray& chunk) = 0;

    // The level meter: while on, every chunk read sets the peak levels (0 to 255) of its first two
    // channels.
    int meterChannels() const { return meterChannels_; }
    void setMeter(int channels) { meterChannels_ = channels > 0 ? channels : 0; }
    int level(int channel) const { return channel == 0 ? left_ : channel == 1 ? right_ : 0; }
    void measure(const QByteArray& chunk, const SoundFormat& format);

private:
    int meterChannels_ = 0;
    int left_ = 0;
    int right_ = 0;
};

}  // namespace ambrel::capture
