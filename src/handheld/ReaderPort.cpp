/*
 * Shares one serial line between exchanges by means of a single transfer state. begin claims a
 * free port at once; request only marks it, for resume to claim later. The waits run the line and
 * the clock in short turns up to a limit.
 */
#include "handheld/ReaderPort.h"

#include <algorithm>

namespace ambrel::handheld {

std::optional<ReaderPort::Exchange> ReaderPort::begin(TransferState first) {
    if (busy()) return std::nullopt;
    setState(first);
    return Exchange(*this);
}

bool ReaderPort::request(TransferState requested) {
    if (busy() || requested == TransferState::Idle) return false;
    setState(requested);
    requested_ = true;
    return true;
}

std::optional<ReaderPort::Exchange> ReaderPort::resume(TransferState requested) {
    if (!requested_ || state_ != requested) return std::nullopt;
    setState(TransferState::Exchange);
    return Exchange(*this);
}

void ReaderPort::setState(TransferState state) {
    // Cleared even when the state stays the same. request therefore sets requested_ after its call
    // here, and resume uses the request up, so it can be resumed only once.
    requested_ = false;
    if (state == state_) return;
    state_ = state;
    if (listener_) listener_(state);
}

bool ReaderPort::waitUntil(const std::function<bool()>& condition, int limit, int step) {
    const qint64 end = clock_.msecs() + limit;
    for (;;) {
        if (condition()) return true;
        const qint64 left = end - clock_.msecs();
        if (left <= 0) return false;
        line_.waitForReadyRead(static_cast<int>(std::min<qint64>(left, step)));
        clock_.pump();
    }
}

bool ReaderPort::waitForBytes(qint64 moreThan, int quiet) {
    return waitUntil([&] { return line_.bytesAvailable() > moreThan; }, quiet);
}

void ReaderPort::drain(int limit, int quiet) {
    const qint64 end = clock_.msecs() + limit;
    std::ignore = line_.readAll();
    qint64 lastByte = clock_.msecs();
    // limit bounds the whole drain, while quiet counts from the last bytes seen, so a steady
    // sender is read until limit.
    while (clock_.msecs() < end && clock_.msecs() - lastByte < quiet) {
        line_.waitForReadyRead(10);
        clock_.pump();
        if (!line_.readAll().isEmpty()) lastByte = clock_.msecs();
    }
}

}  // namespace ambrel::handheld
