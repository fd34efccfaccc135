#pragma once

#include "handheld/Clock.h"
#include "handheld/SerialLine.h"

#include <functional>
#include <optional>
#include <utility>

// The one serial port of the handheld readers, shared by both reader models and the keyboard wedge,
// with the one transfer state that keeps a second exchange off it while one runs.
namespace ambrel::handheld {

// The transfer state of the handheld routines.
enum class TransferState {
    Idle = 0,            // no exchange runs
    Exchange = 1,        // talking to the reader
    TimeStampSetup = 2,  // switching the reader's time stamps, before it was asked for its attention
    Clearing = 3,        // clearing the reader's memory
    ClockSet = 4,        // setting the reader's clock, before it was asked for its attention
};

class ReaderPort {
public:
    ReaderPort(SerialLine& line, Clock& clock) : line_(line), clock_(clock) {}

    SerialLine& line() const { return line_; }
    Clock& clock() const { return clock_; }
    TransferState state() const { return state_; }
    bool busy() const { return state_ != TransferState::Idle; }
    // Told of every change of the state (the window enables and disables its controls by it).
    void onStateChange(std::function<void(TransferState)> listener) { listener_ = std::move(listener); }

    // The port held for one exchange; idle again when it goes.
    class [[nodiscard]] Exchange {
    public:
        explicit Exchange(ReaderPort& port) : port_(&port) {}
        Exchange(Exchange&& other) noexcept : port_(std::exchange(other.port_, nullptr)) {}
        Exchange& operator=(Exchange&&) = delete;
        ~Exchange() {
            if (port_ != nullptr) port_->setState(TransferState::Idle);
        }
        void setState(TransferState state) { port_->setState(state); }

    private:
        ReaderPort* port_;
    };
    // The port for an exchange that starts in this state; none while another exchange runs.
    std::optional<Exchange> begin(TransferState first);
    // Leaves the port in `requested` for an exchange that a driver carries on later (the main
    // window's serialport); false while another exchange runs.
    bool request(TransferState requested);
    // The port for carrying on the exchange requested; none unless the port is in that state.
    std::optional<Exchange> resume(TransferState requested);

    // Waits until the condition holds or `limit` milliseconds have passed since the call, letting
    // the port take in what arrives and other events run; whether it held.
    bool waitUntil(const std::function<bool()>& condition, int limit, int step = 10);
    // Waits until something has arrived, or nothing has for `quiet` milliseconds; whether it came.
    bool waitForBytes(qint64 moreThan, int quiet);
    // Reads and drops what arrives until nothing has come for `quiet` milliseconds, `limit` at most.
    void drain(int limit, int quiet);

private:
    void setState(TransferState state);

    SerialLine& line_;
    Clock& clock_;
    TransferState state_ = TransferState::Idle;
    bool requested_ = false;  // the state asks for an exchange that no one carries on yet
    std::function<void(TransferState)> listener_;
};

}  // namespace ambrel::handheld
