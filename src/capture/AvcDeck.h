#pragma once

#include "capture/CaptureCodes.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// FireWire camcorders and tape decks, driven by AV/C commands (the 1394 Trade Association's AV/C
// Digital Interface Command Set) sent to their tape recorder/player subunit.
namespace ambrel::capture {

using AvcFrame = std::array<std::uint8_t, 4>;
using AvcResponse = std::array<std::uint8_t, 16>;

// A command frame: command type, subunit, opcode, operand, each the low byte of its argument.
AvcFrame avcCommand(int ctype, int subunit, int opcode, int operand);

inline constexpr int kAvcControl = 0x00, kAvcStatus = 0x01;
inline constexpr int kTapeSubunit = 0x20;  // tape recorder/player subunit 0
// TRANSPORT STATE, as a status command to the tape subunit.
inline constexpr AvcFrame kTransportStateQuery = {0x01, 0x20, 0xd0, 0x7f};
// Transport modes of its answer.
inline constexpr int kModeLoad = 0xc1, kModeRecord = 0xc2, kModePlay = 0xc3, kModeWind = 0xc4;

// The transport mode of a TRANSPORT STATE answer (its byte 2) when the answer is IMPLEMENTED/STABLE
// (0x0C) or IN TRANSITION (0x0B); 0 for any other answer, and for none.
int transportMode(const std::optional<AvcResponse>& response);

// The calls of the FireWire libraries that deck control makes; the system's go to libraw1394 and
// libavc1394, tests put a bus of their own in their place. Codes are negative system error numbers.
class FirewireBus {
public:
    virtual ~FirewireBus();
    // Opens a handle on the FireWire stack.
    [[nodiscard]] virtual Code open() = 0;
    virtual void close() = 0;
    // Every node of every port other than the computer itself: the devices, in bus order.
    [[nodiscard]] virtual Code devices(std::vector<int>& nodes) = 0;
    // Whether the device offers a tape recorder/player subunit (the video mode of a DV device).
    virtual bool hasTapeSubunit(int node) = 0;
    // One AV/C transaction: the command goes out, the answer's bytes come back (at most 16 kept).
    [[nodiscard]] virtual Code transaction(int node, const AvcFrame& command, AvcResponse& response) = 0;
    // The connection's state as the stack reports it for the device.
    struct Status {
        int generation = 0;
        int localNode = 0;
        int nodeCount = 0;
    };
    [[nodiscard]] virtual Code status(int node, Status& status) = 0;
};

// The bus in force: the one installed (tests), otherwise the system's.
std::shared_ptr<FirewireBus> firewireBus();
void installFirewireBus(std::shared_ptr<FirewireBus> bus);  // nullptr: the system's again

// One deck operation as the capture canvas runs it: open the stack, find the first device with a
// tape subunit, do the operation, close again. Failures go to `error` with their code: the stack
// that cannot be opened, the device list that cannot be read, and kNoDevice when no device is on
// the bus. Devices without a tape subunit are passed over without a report.
class DeckControl {
public:
    DeckControl(std::shared_ptr<FirewireBus> bus, std::function<void(Code)> error);

    // Sends the command; the answer is not looked at.
    void command(const AvcFrame& frame);
    // Sends the command and returns the answer, or nothing when no device was reached or the
    // transaction failed.
    std::optional<AvcResponse> query(const AvcFrame& frame);
    // Asks the device's connection state; its only results are the error reports.
    void probe();

private:
    // Runs `operation` on the chosen device; false when none was reached.
    bool withDevice(const std::function<void(int node)>& operation);

    std::shared_ptr<FirewireBus> bus_;
    std::function<void(Code)> error_;
};

}  // namespace ambrel::capture
