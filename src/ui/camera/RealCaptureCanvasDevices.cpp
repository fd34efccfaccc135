// The capture canvas's FireWire deck control and IIDC camera features. Each call opens the bus,
// works on the first device that fits and closes the bus again; the canvas keeps nothing of them.
#include "capture/CaptureValues.h"
#include "capture/Components.h"
#include "ui/camera/RealCaptureCanvas.h"

#include <QLoggingCategory>

namespace ambrel::ui {

using capture::Code;
using capture::kOk;

namespace {

// Sends commands and queries to a FireWire tape deck, and reads and sets the features of an IIDC
// camera through its registers. A deck call builds a short-lived DeckControl, which gets a
// callback that passes failure codes to raiseError. The feature calls go through readFeature,
// which opens the bus, reads the inquiry and control registers and hands the bus over still open.
// Its callers must then close it, and do so before any step that opens the bus again.
Q_LOGGING_CATEGORY(lcIidc, "ambrel.capture.iidc")

// The feature types of the three settings that the standard's registers have or lack.
const std::int32_t kFocusPointAtom = capture::fourCharCode(u"fpst");
const std::int32_t kLightingHintAtom = capture::fourCharCode(u"lhst");
const std::int32_t kTriggerAtom = capture::fourCharCode(u"tstg");

// Closes the camera at the end of a feature operation, whatever way it ends.
struct OpenCamera {
    // Owner of the duty to close: resetting this pointer hands that duty on, since the destructor
    // skips a null bus.
    std::shared_ptr<capture::IidcBus> bus;
    ~OpenCamera() {
        if (bus) bus->close();
    }
};

}  // namespace

// --- FireWire deck control ------------------------------------------------------------------------

void RealCaptureCanvas::DeviceControlAVCCommand(int ctype, int subunit, int opcode, int operand) {
    capture::DeckControl(capture::firewireBus(), [this](Code code) {
        raiseError(code);
    }).command(capture::avcCommand(ctype, subunit, opcode, operand));
}

// Takes the same road as DeviceControlAVCCommand, with the control type, the tape subunit and both
// command bytes fixed.
void RealCaptureCanvas::DeviceControlStop() {
    capture::DeckControl(capture::firewireBus(), [this](Code code) {
        raiseError(code);
    }).command(capture::avcCommand(capture::kAvcControl, capture::kTapeSubunit, 0xc4, 0x60));
}

std::optional<capture::AvcResponse> RealCaptureCanvas::DeviceControlAVCQuery(int ctype, int subunit, int opcode,
                                                                             int operand) {
    return capture::DeckControl(capture::firewireBus(), [this](Code code) { raiseError(code); })
        .query(capture::avcCommand(ctype, subunit, opcode, operand));
}

bool RealCaptureCanvas::transportModeIs(int mode) {
    // The four bytes of the query go out in order as ctype, subunit, opcode and operand. The state
    // isn't kept, so asking about two modes sends two queries.
    const capture::AvcFrame q = capture::kTransportStateQuery;
    // No answer (no device, a failed transaction) is no mode: every question answers false.
    return capture::transportMode(DeviceControlAVCQuery(q[0], q[1], q[2], q[3])) == mode;
}

void RealCaptureCanvas::DeviceStatus() {
    capture::DeckControl(capture::firewireBus(), [this](Code code) { raiseError(code); }).probe();
}

// --- IIDC camera features --------------------------------------------------------------------------

struct RealCaptureCanvas::FeatureRead {
    // Still open when readFeature returns it; whoever receives the struct closes it.
    std::shared_ptr<capture::IidcBus> bus;
    // Counted from either base: the same offset finds the inquiry register and the control
    // register.
    std::uint32_t offset = 0;
    // The control register as it was read, which IIDCFeature needs again to build the new value.
    std::uint32_t control = 0;
    capture::FeatureSettings settings;
};

// A filled result means an open bus that the caller must close; an empty one means nothing is left
// to close. Failures of the bus are raised here, so callers need not raise them again.
std::optional<RealCaptureCanvas::FeatureRead> RealCaptureCanvas::readFeature(std::int32_t type, bool defaults) {
    std::shared_ptr<capture::IidcBus> bus = capture::iidcBus();
    if (const Code code = bus->open(); code != kOk) {
        raiseError(code);
        return std::nullopt;
    }
    // Made only after open worked, so a failed open isn't followed by a close, while every early
    // return below is.
    OpenCamera open{bus};
    // The standard keeps no default settings that could be read without changing the present ones.
    if (defaults) {
        raiseError(capture::kNotSupported);
        return std::nullopt;
    }
    const std::optional<std::uint32_t> offset = capture::iidcFeatureOffset(type);
    // A type without a register offset gives an empty result without raising an error.
    if (!offset) return std::nullopt;
    std::uint32_t inquiry = 0, control = 0;
    Code code = bus->readRegister(capture::kInquiryBase + *offset, inquiry);
    // Runs only if the inquiry read worked, so the code raised below is that of the first failure.
    if (code == kOk) code = bus->readRegister(capture::kControlBase + *offset, control);
    if (code != kOk) {
        raiseError(code);
        return std::nullopt;
    }
    open.bus.reset();  // the caller closes it
    return FeatureRead{
        .bus = bus, .offset = *offset, .control = control, .settings = capture::featureFromRegisters(inquiry, control)};
}

int RealCaptureCanvas::IIDCFeatureMaximum(std::int32_t type) {
    const std::optional<FeatureRead> read = readFeature(type);
    if (!read) return -1;
    read->bus->close();
    return read->settings.supported() ? read->settings.rawMaximum : -1;
}

int RealCaptureCanvas::IIDCFeatureMinimum(std::int32_t type) {
    const std::optional<FeatureRead> read = readFeature(type);
    if (!read) return -1;
    read->bus->close();
    return read->settings.supported() ? read->settings.rawMinimum : -1;
}

int RealCaptureCanvas::IIDCFeatureValue(std::int32_t type) {
    const std::optional<FeatureRead> read = readFeature(type);
    if (!read) return -1;
    // Closed before the value is worked out, because IIDCFeatureMaximum opens the bus anew.
    read->bus->close();
    const QString name = capture::fourCharText(type);
    if (!read->settings.supported()) {
        qCDebug(lcIidc).noquote() << name + QStringLiteral(" --> FEATUREval NOT SUPPORTED");
        return -1;
    }
    qCDebug(lcIidc).noquote() << QStringLiteral("••••••••    ") + name + QStringLiteral("--> FEATUREval SUPPORTED = ") +
                                     QString::number(read->settings.stateValue);
    return capture::valueForState(read->settings.stateValue, IIDCFeatureMaximum(type));
}

// A request for defaults ends empty in readFeature, so the answer is -1, with an error raised:
// that of a failed open, else kNotSupported.
int RealCaptureCanvas::IIDCDefaultValue(std::int32_t type) {
    const std::optional<FeatureRead> read = readFeature(type, true);
    if (!read) return -1;
    read->bus->close();
    return capture::valueForState(read->settings.stateValue, IIDCFeatureMaximum(type));
}

void RealCaptureCanvas::IIDCFeature(std::int32_t type, int value) {
    std::optional<FeatureRead> read = readFeature(type);
    if (!read) return;
    // The bus must stay open for the write below; this closes it after the write, failed or not,
    // and on the unsupported return.
    OpenCamera open{read->bus};
    if (!read->settings.supported()) {
        raiseError(kOk);
        return;
    }
    read->settings.stateFlags = capture::FeatureSettings::kSupportedMask;
    // The raw maximum from the same read sets the scale, so the bus needn't be opened a second
    // time.
    read->settings.stateValue = capture::stateValueFor(value, read->settings.rawMaximum);
    const std::uint32_t control = capture::controlRegisterFor(read->settings, read->control);
    if (const Code code = read->bus->writeRegister(capture::kControlBase + read->offset, control); code != kOk)
        raiseError(code);
}

bool RealCaptureCanvas::isIIDC() {
    std::shared_ptr<capture::IidcBus> bus = capture::iidcBus();
    if (const Code code = bus->open(); code != kOk) {
        raiseError(code);
        return false;
    }
    // What libdc1394 opens is an IIDC camera.
    bus->close();
    return true;
}

// False also stands for a failed read or a type without an offset, not just for a feature the
// camera lacks.
bool RealCaptureCanvas::isIIDCFeatureSupported(const QString& /*name*/, std::int32_t type) {
    const std::optional<FeatureRead> read = readFeature(type);
    if (!read) return false;
    read->bus->close();
    return read->settings.supported();
}

void RealCaptureCanvas::reportFeature(const QString& name, std::int32_t type, std::int32_t atom) {
    // Of the three settings only the trigger has registers of its own; the others are not found.
    const std::optional<FeatureRead> read = readFeature(atom == kTriggerAtom ? capture::fourCharCode(u"trig") : type);
    // A trigger that can't be read logs nothing, whereas the other two settings log "not found"
    // whether or not their read worked.
    if (!read && atom == kTriggerAtom) return;
    if (read) read->bus->close();
    if (atom != kTriggerAtom) {
        qCDebug(lcIidc).noquote() << name + QStringLiteral(" --> FEATURE NOT FOUND");
        return;
    }
    qCDebug(lcIidc).noquote() << name + (read->settings.supported() ? QStringLiteral(" --> FEATURE SUPPORTED")
                                                                    : QStringLiteral(" --> FEATURE NOT SUPPORTED"));
}

void RealCaptureCanvas::isIIDCFocusPointSupported(const QString& name, std::int32_t type) {
    reportFeature(name, type, kFocusPointAtom);
}

void RealCaptureCanvas::isIIDCLightingHintSupported(const QString& name, std::int32_t type) {
    reportFeature(name, type, kLightingHintAtom);
}

void RealCaptureCanvas::isIIDCTriggerSupported(const QString& name, std::int32_t type) {
    reportFeature(name, type, kTriggerAtom);
}

}  // namespace ambrel::ui
