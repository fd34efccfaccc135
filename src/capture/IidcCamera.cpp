/*
 * Translates between the packed 32-bit registers of an IIDC camera feature and the FeatureSettings
 * record, and reaches the registers through libdc1394. A caller finds a feature's offset by its
 * type, adds it to the inquiry or control base, reads both words from a bus and passes them to
 * featureFromRegisters. To change the feature, it edits the record and writes back what
 * controlRegisterFor makes of it and the old control word. The conversions keep no state; the bus
 * holds the open camera, so open() must succeed before registers can be read or written.
 */
#include "capture/IidcCamera.h"

#include "capture/CaptureValues.h"
#include "capture/Components.h"
#include "platform/Installed.h"

#include <dc1394/dc1394.h>

#include <bit>
#include <cerrno>
#include <cmath>

namespace ambrel::capture {

namespace {

struct FeatureRow {
    const char16_t* type;
    std::uint32_t offset;
};

// The feature registers of the standard, in its order.
constexpr std::array<FeatureRow, 22> kFeatures = {{
    {u"brig", 0x00}, {u"expo", 0x04}, {u"shar", 0x08}, {u"whit", 0x0c}, {u"hue ", 0x10}, {u"satu", 0x14},
    {u"gamm", 0x18}, {u"shut", 0x1c}, {u"gain", 0x20}, {u"iris", 0x24}, {u"focu", 0x28}, {u"temp", 0x2c},
    {u"trig", 0x30}, {u"trid", 0x34}, {u"whsh", 0x38}, {u"fram", 0x3c}, {u"zoom", 0x80}, {u"pan ", 0x84},
    {u"tilt", 0x88}, {u"opti", 0x8c}, {u"capt", 0xc0}, {u"capq", 0xc4},
}};

// Inquiry register bits, most significant first in the standard's numbering (bit 0 = 1 << 31).
constexpr std::uint32_t kPresence = 1u << 31, kAbsolute = 1u << 30, kOnePushInquiry = 1u << 28,
                        kOnOffInquiry = 1u << 26, kAutoInquiry = 1u << 25, kManualInquiry = 1u << 24;
// Control register bits.
constexpr std::uint32_t kAbsoluteControl = 1u << 30, kOnePush = 1u << 26, kOn = 1u << 25, kAutoMode = 1u << 24;
// Values are 12 bits wide: one sits in bits 0 to 11, a second in bits 12 to 23.
constexpr std::uint32_t kValueMask = 0xfff;

void put32(QByteArray& out, int at, std::uint32_t value) {
    for (int b = 0; b < 4; ++b) out[at + b] = static_cast<char>((value >> (24 - 8 * b)) & 0xff);
}

std::uint32_t get32(const QByteArray& in, int at) {
    std::uint32_t value = 0;
    // Through unsigned char, since a plain char of 0x80 or more could be negative and would set
    // all the higher bits.
    for (int b = 0; b < 4; ++b) value = value << 8 | static_cast<unsigned char>(in[at + b]);
    return value;
}

// The bus on libdc1394. It owns the context and the camera; while camera_ is null, as before
// open() or after a failed one, register calls return kNoDevice.
class SystemIidc final : public IidcBus {
public:
    ~SystemIidc() override { close(); }

    Code open() override {
        // Opening again starts afresh, so an earlier camera and context do not leak.
        close();
        context_ = dc1394_new();
        if (context_ == nullptr) return kNoDevice;
        dc1394camera_list_t* list = nullptr;
        const dc1394error_t listed = dc1394_camera_enumerate(context_, &list);
        if (listed != DC1394_SUCCESS || list == nullptr || list->num == 0) {
            // An enumeration can succeed with an empty list, which still has to be freed.
            if (list != nullptr) dc1394_camera_free_list(list);
            return listed == DC1394_SUCCESS ? kNoDevice : kBadValue;
        }
        // The camera is made from the GUID and unit number, so the list can go right after.
        camera_ = dc1394_camera_new_unit(context_, list->ids[0].guid, list->ids[0].unit);
        dc1394_camera_free_list(list);
        return camera_ != nullptr ? kOk : kNoDevice;
    }

    void close() override {
        // The camera goes before the context it was made from. Both pointers are cleared, so a
        // second close() does nothing.
        if (camera_ != nullptr) dc1394_camera_free(camera_);
        camera_ = nullptr;
        if (context_ != nullptr) dc1394_free(context_);
        context_ = nullptr;
    }

    Code readRegister(std::uint32_t offset, std::uint32_t& value) override {
        if (camera_ == nullptr) return kNoDevice;
        return dc1394_get_control_register(camera_, offset, &value) == DC1394_SUCCESS ? kOk : -EIO;
    }

    Code writeRegister(std::uint32_t offset, std::uint32_t value) override {
        if (camera_ == nullptr) return kNoDevice;
        return dc1394_set_control_register(camera_, offset, value) == DC1394_SUCCESS ? kOk : -EIO;
    }

private:
    dc1394_t* context_ = nullptr;
    dc1394camera_t* camera_ = nullptr;
};

}  // namespace

std::optional<std::uint32_t> iidcFeatureOffset(std::int32_t type) {
    for (const FeatureRow& row : kFeatures) {
        if (fourCharCode(row.type) == type) return row.offset;
    }
    return std::nullopt;
}

QByteArray FeatureSettings::bytes() const {
    QByteArray out(24, '\0');
    put32(out, 0, capabilities);
    // The cast to unsigned keeps a negative number's bits as they are: -2 is stored as ff fe.
    out[4] = static_cast<char>(static_cast<std::uint16_t>(rawMinimum) >> 8);
    out[5] = static_cast<char>(rawMinimum & 0xff);
    out[6] = static_cast<char>(static_cast<std::uint16_t>(rawMaximum) >> 8);
    out[7] = static_cast<char>(rawMaximum & 0xff);
    for (int i = 0; i < 8; ++i) out[8 + i] = static_cast<char>(kept[static_cast<std::size_t>(i)]);
    put32(out, 16, stateFlags);
    put32(out, 20, std::bit_cast<std::uint32_t>(stateValue));
    return out;
}

FeatureSettings FeatureSettings::fromBytes(const QByteArray& bytes) {
    // Cut or padded to exactly 24 bytes first, so the fixed offsets below are in range for any
    // input, even an empty one.
    QByteArray in = bytes.left(24);
    in.append(24 - in.size(), '\0');
    FeatureSettings s;
    s.capabilities = get32(in, 0);
    s.rawMinimum = static_cast<std::int16_t>(get32(in, 4) >> 16);
    s.rawMaximum = static_cast<std::int16_t>(get32(in, 4) & 0xffff);
    for (int i = 0; i < 8; ++i) s.kept[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(in[8 + i]);
    s.stateFlags = get32(in, 16);
    s.stateValue = std::bit_cast<float>(get32(in, 20));
    return s;
}

// Gathers scattered register bits into the record's flags. For example, inquiry 0x830010ff has
// presence, automatic and manual set, which gives capabilities 0x0d, with minimum 1 and maximum
// 255.
FeatureSettings featureFromRegisters(std::uint32_t inquiry, std::uint32_t control) {
    FeatureSettings s;
    const auto bit = [](std::uint32_t word, std::uint32_t mask, int flag) {
        return (word & mask) != 0 ? 1u << flag : 0u;
    };
    s.capabilities = bit(inquiry, kPresence, 0) | bit(inquiry, kOnePushInquiry, 1) | bit(inquiry, kManualInquiry, 2) |
                     bit(inquiry, kAutoInquiry, 3) | bit(inquiry, kOnOffInquiry, 4) | bit(inquiry, kAbsolute, 5);
    s.rawMinimum = static_cast<std::int16_t>((inquiry >> 12) & kValueMask);
    s.rawMaximum = static_cast<std::int16_t>(inquiry & kValueMask);
    // A feature without an on/off switch is always on.
    const bool on = (inquiry & kOnOffInquiry) == 0 || (control & kOn) != 0;
    // Manual is derived, not read: it is set exactly when the automatic bit is clear.
    s.stateFlags = (on ? 1u : 0u) | bit(control, kOnePush, 1) | ((control & kAutoMode) == 0 ? 1u << 2 : 0u) |
                   bit(control, kAutoMode, 3) | bit(control, kAbsoluteControl, 5);
    // A maximum of 0 would divide by zero in stateValueFor, so such a feature gets the value 0.
    s.stateValue = s.rawMaximum > 0 ? stateValueFor(static_cast<int>(control & kValueMask), s.rawMaximum) : 0.0f;
    return s;
}

// Builds the new word from the record and takes just bits 12 to 23 from the old one. Old word
// 0x83080040, with a switchable feature that is on and not automatic, state value 0.5 and maximum
// 256, gives 0x02080080.
std::uint32_t controlRegisterFor(const FeatureSettings& settings, std::uint32_t control) {
    // The other half of a two-valued feature (white balance's blue) stays as it was.
    std::uint32_t value = control & (kValueMask << 12);
    // The on bit is set just for features that have a switch; featureFromRegisters reports the
    // others as on regardless.
    if ((settings.stateFlags & 1u) != 0 && (settings.capabilities & (1u << 4)) != 0) value |= kOn;
    if ((settings.stateFlags & (1u << 3)) != 0) value |= kAutoMode;
    const int raw = valueForState(settings.stateValue, settings.rawMaximum);
    // The clamp keeps a value that is negative or too large from spilling into the second value or
    // the mode bits.
    return value | static_cast<std::uint32_t>(std::clamp(raw, 0, static_cast<int>(kValueMask)));
}

// rawMaximum must not be 0; featureFromRegisters checks that before it calls.
float stateValueFor(int value, int rawMaximum) { return static_cast<float>(1.0 / rawMaximum * value); }

int valueForState(float stateValue, int rawMaximum) { return toInt32(static_cast<double>(stateValue) * rawMaximum); }

IidcBus::~IidcBus() = default;

namespace {
using InstalledIidcBus = platform::Installed<IidcBus>;
}  // namespace

// Without one installed, each caller gets a bus of its own on the system.
std::shared_ptr<IidcBus> iidcBus() {
    // With no bus installed, each call makes a new, unopened one, so a caller must keep the
    // pointer from open() through its register calls.
    return InstalledIidcBus::shared() ? InstalledIidcBus::shared() : std::make_shared<SystemIidc>();
}

void installIidcBus(std::shared_ptr<IidcBus> bus) { InstalledIidcBus::set(std::move(bus)); }

}  // namespace ambrel::capture
