#pragma once

#include <QtGlobal>

// The time that the reader exchanges measure their waits by, in milliseconds from any start. The
// program's runs on the monotonic clock and lets events run while it pauses; tests drive a scripted
// one, so that no test waits for a time-out in real time.
namespace ambrel::handheld {

class Clock {
public:
    virtual ~Clock();
    virtual qint64 msecs() const = 0;
    // Waits this long, letting other events run.
    virtual void pause(int milliseconds) = 0;
    // Lets pending events run once, without waiting.
    virtual void pump() = 0;
};

// The monotonic clock with the application's event pump.
Clock& systemClock();

// 60 ticks a second, as the readers' waits are given.
constexpr int ticks(int count) { return count * 1000 / 60; }

}  // namespace ambrel::handheld
