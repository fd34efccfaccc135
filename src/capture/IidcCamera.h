#pragma once

#include "capture/CaptureCodes.h"

#include <QByteArray>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

// Cameras of the IIDC standard (1394-based digital cameras): their features (brightness, shutter,
// gain, ...) read and set through the feature registers that the standard lays down.
namespace ambrel::capture {

// A feature's registers, by its four-character type: the first four letters of its name in the
// standard ("brig" brightness, "shut" shutter, "gain", "hue ", "satu" saturation, "whit" white
// balance, "trig" trigger, ...). The offset is the feature's place after the register bases.
std::optional<std::uint32_t> iidcFeatureOffset(std::int32_t type);
inline constexpr std::uint32_t kInquiryBase = 0x500, kControlBase = 0x800;

// A feature's settings as one 24-byte record, every field most significant byte first:
// capability flags (0), raw minimum (4) and maximum (6) as signed 16-bit numbers, 8 bytes kept as
// they come (8), state flags (16), and the state value (20), the feature's value as a fraction of
// the raw maximum in single precision. Flags: bit 0 present (state: on), 1 one-push, 2 manual,
// 3 automatic, 4 switchable, 5 absolute values.
struct FeatureSettings {
    std::uint32_t capabilities = 0;
    std::int16_t rawMinimum = 0;
    std::int16_t rawMaximum = 0;
    std::array<std::uint8_t, 8> kept{};
    std::uint32_t stateFlags = 0;
    float stateValue = 0;

    static constexpr std::uint32_t kSupportedMask = 0x25;
    bool supported() const { return (capabilities & kSupportedMask) != 0; }
    QByteArray bytes() const;
    // A record from up to 24 bytes; what is missing reads as zero.
    static FeatureSettings fromBytes(const QByteArray& bytes);
};

// The record of a feature from its inquiry and control registers, and the control register that
// puts a record's state into force (manual, switched on where it can be, the value in the raw range).
FeatureSettings featureFromRegisters(std::uint32_t inquiry, std::uint32_t control);
std::uint32_t controlRegisterFor(const FeatureSettings& settings, std::uint32_t control);
// A value as a state value (1 / raw maximum, times the value, kept in single precision), and back.
float stateValueFor(int value, int rawMaximum);
int valueForState(float stateValue, int rawMaximum);

// The calls of libdc1394 that the feature members make; tests put a camera of their own in their
// place. Codes are negative system error numbers, kNoDevice when no camera is on the bus.
class IidcBus {
public:
    virtual ~IidcBus();
    // Opens the first IIDC camera on the bus.
    [[nodiscard]] virtual Code open() = 0;
    virtual void close() = 0;
    [[nodiscard]] virtual Code readRegister(std::uint32_t offset, std::uint32_t& value) = 0;
    [[nodiscard]] virtual Code writeRegister(std::uint32_t offset, std::uint32_t value) = 0;
};

// The camera access in force: the one installed (tests), otherwise the system's.
std::shared_ptr<IidcBus> iidcBus();
void installIidcBus(std::shared_ptr<IidcBus> bus);  // nullptr: the system's again

}  // namespace ambrel::capture
