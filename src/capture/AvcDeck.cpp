/*
 * Drives a tape deck on the FireWire bus, one operation at a time. DeckControl's command(),
 * query() and probe() each hand a lambda to withDevice(), which opens the bus, runs the lambda on
 * the first node with a tape subunit before it returns, and closes the bus. SystemBus does the
 * work through libraw1394 and libavc1394, with its handles held from open() to close(). A node
 * number is meant for that span alone, since it points into the list of handles.
 */
#include "capture/AvcDeck.h"

#include "platform/Installed.h"

#include <libavc1394/avc1394.h>
#include <libraw1394/raw1394.h>

#include <cerrno>

namespace ambrel::capture {

namespace {

constexpr int kRetries = 2;

// An errno of 0 means that the library failed without a system error, and `otherwise` is the
// result. ENODEV, 19 on Linux, comes back as -19.
Code lastSystemError(Code otherwise) { return errno > 0 ? -errno : otherwise; }

// libraw1394 binds a handle to one port: one handle a port, each node named by port and node.
class SystemBus final : public FirewireBus {
public:
    ~SystemBus() override { close(); }

    Code open() override {
        close();
        errno = 0;
        // This handle is bound to no port and serves only to count them. Finding no ports is still
        // kOk; withDevice() then gets an empty list and reports kNoDevice.
        raw1394handle_t handle = raw1394_new_handle();
        if (handle == nullptr) return lastSystemError(kNoDevice);
        const int ports = raw1394_get_port_info(handle, nullptr, 0);
        raw1394_destroy_handle(handle);
        if (ports < 0) return lastSystemError(kNoDevice);
        for (int port = 0; port < ports; ++port) {
            raw1394handle_t bound = raw1394_new_handle_on_port(port);
            // A port that gives no handle is skipped, so a position in handles_ can differ from
            // the port's number.
            if (bound != nullptr) handles_.push_back(bound);
        }
        return kOk;
    }

    void close() override {
        for (raw1394handle_t handle : handles_) raw1394_destroy_handle(handle);
        handles_.clear();
    }

    Code devices(std::vector<int>& nodes) override {
        nodes.clear();
        for (std::size_t port = 0; port < handles_.size(); ++port) {
            const int count = raw1394_get_nodecount(handles_[port]);
            if (count < 0) return lastSystemError(kBadValue);
            // The low six bits are the node's number on its bus: 0xffc1 gives 1.
            const int local = raw1394_get_local_id(handles_[port]) & 0x3f;
            for (int node = 0; node < count; ++node) {
                // The upper half is the position in handles_, the lower the node: node 2 on the
                // second handle is 1 << 16 | 2 = 0x10002, from which handleOf() takes 1 and
                // nodeId() makes 0xffc2.
                if (node != local) nodes.push_back(static_cast<int>(port) << 16 | node);
            }
        }
        return kOk;
    }

    bool hasTapeSubunit(int node) override {
        raw1394handle_t handle = handleOf(node);
        return handle != nullptr && avc1394_check_subunit_type(handle, nodeId(node), AVC1394_SUBUNIT_TYPE_VCR) == 1;
    }

    Code transaction(int node, const AvcFrame& command, AvcResponse& response) override {
        raw1394handle_t handle = handleOf(node);
        if (handle == nullptr) return kNoDevice;
        // The library takes quadlets in the computer's order and sends them most significant byte first.
        quadlet_t request = static_cast<quadlet_t>(command[0]) << 24 | static_cast<quadlet_t>(command[1]) << 16 |
                            static_cast<quadlet_t>(command[2]) << 8 | command[3];
        unsigned length = 0;
        errno = 0;
        const quadlet_t* answer = avc1394_transaction_block2(handle, nodeId(node), &request, 1, &length, kRetries);
        if (answer == nullptr) return lastSystemError(kBadValue);
        response.fill(0);
        // Each quadlet is unpacked from its top byte down: 0x0c20c37f becomes 0c 20 c3 7f, so that
        // transportMode() finds the mode in byte 2. Quadlets past the fourth are dropped, and
        // missing ones stay zero.
        for (unsigned q = 0; q < length && q < response.size() / 4; ++q) {
            for (unsigned b = 0; b < 4; ++b) response[q * 4 + b] = static_cast<std::uint8_t>(answer[q] >> (24 - 8 * b));
        }
        // The answer lies in the library's buffer, so it is released only after the copy.
        avc1394_transaction_block_close(handle);
        return kOk;
    }

    Code status(int node, Status& status) override {
        raw1394handle_t handle = handleOf(node);
        if (handle == nullptr) return kNoDevice;
        status.generation = static_cast<int>(raw1394_get_generation(handle));
        status.localNode = raw1394_get_local_id(handle) & 0x3f;
        status.nodeCount = raw1394_get_nodecount(handle);
        return status.nodeCount < 0 ? lastSystemError(kBadValue) : kOk;
    }

private:
    raw1394handle_t handleOf(int node) const {
        const auto port = static_cast<std::size_t>(node >> 16);
        return port < handles_.size() ? handles_[port] : nullptr;
    }
    // The node on its own bus (bus number 0x3ff: the local bus).
    static nodeid_t nodeId(int node) { return static_cast<nodeid_t>(0xffc0 | (node & 0x3f)); }

    std::vector<raw1394handle_t> handles_;
};

}  // namespace

// For example, avcCommand(0x01, 0x20, 0xd0, 0x7f) gives the same bytes as kTransportStateQuery.
AvcFrame avcCommand(int ctype, int subunit, int opcode, int operand) {
    return {static_cast<std::uint8_t>(ctype), static_cast<std::uint8_t>(subunit), static_cast<std::uint8_t>(opcode),
            static_cast<std::uint8_t>(operand)};
}

int transportMode(const std::optional<AvcResponse>& response) {
    if (!response) return 0;
    const std::uint8_t answer = (*response)[0];
    return answer == 0x0c || answer == 0x0b ? (*response)[2] : 0;
}

FirewireBus::~FirewireBus() = default;

namespace {
using InstalledFirewireBus = platform::Installed<FirewireBus>;
}  // namespace

// Without one installed, each caller gets a bus of its own on the system.
std::shared_ptr<FirewireBus> firewireBus() {
    return InstalledFirewireBus::shared() ? InstalledFirewireBus::shared() : std::make_shared<SystemBus>();
}

void installFirewireBus(std::shared_ptr<FirewireBus> bus) { InstalledFirewireBus::set(std::move(bus)); }

DeckControl::DeckControl(std::shared_ptr<FirewireBus> bus, std::function<void(Code)> error)
    : bus_(std::move(bus)), error_(std::move(error)) {}

bool DeckControl::withDevice(const std::function<void(int node)>& operation) {
    const auto report = [this](Code code) {
        if (error_) error_(code);
    };
    if (const Code opened = bus_->open(); opened != kOk) {
        report(opened);
        return false;
    }
    // From here on the bus is open, so each return below has to close it first.
    std::vector<int> nodes;
    if (const Code listed = bus_->devices(nodes); listed != kOk) {
        report(listed);
        bus_->close();
        return false;
    }
    if (nodes.empty()) {
        report(kNoDevice);
        bus_->close();
        return false;
    }
    bool reached = false;
    for (const int node : nodes) {
        if (!bus_->hasTapeSubunit(node)) continue;
        operation(node);
        // True says only that a tape device was found; whether the operation itself succeeded is
        // left to the lambda.
        reached = true;
        break;
    }
    bus_->close();
    return reached;
}

void DeckControl::command(const AvcFrame& frame) {
    withDevice([&](int node) {
        AvcResponse response{};
        // A failed transaction stays silent here: the error callback hears only what withDevice()
        // reports.
        std::ignore = bus_->transaction(node, frame, response);
    });
}

std::optional<AvcResponse> DeckControl::query(const AvcFrame& frame) {
    std::optional<AvcResponse> answer;
    withDevice([&](int node) {
        AvcResponse response{};
        // On failure the answer stays empty, so that the zeros in response are not taken for a
        // deck's reply.
        if (bus_->transaction(node, frame, response) == kOk) answer = response;
    });
    return answer;
}

void DeckControl::probe() {
    withDevice([&](int node) {
        FirewireBus::Status status;
        if (const Code code = bus_->status(node, status); code != kOk && error_) error_(code);
    });
}

}  // namespace ambrel::capture
