/*
 * Supplies the program's Clock: time counted from the first systemClock() call, and pauses that
 * keep the application's events running.
 */
#include "handheld/Clock.h"

#include "platform/Application.h"

#include <QElapsedTimer>
#include <QThread>

#include <algorithm>

namespace ambrel::handheld {

namespace {

class SystemClock final : public Clock {
public:
    SystemClock() { started_.start(); }
    qint64 msecs() const override { return started_.elapsed(); }
    void pause(int milliseconds) override {
        const qint64 end = msecs() + milliseconds;
        for (;;) {
            pump();
            const qint64 left = end - msecs();
            if (left <= 0) return;
            // Sleeps at most 5 ms between pumps, so events are served during long waits; even a
            // pause of 0 pumps once.
            QThread::msleep(static_cast<unsigned long>(std::min<qint64>(left, 5)));
        }
    }
    void pump() override { platform::doEvents(); }

private:
    QElapsedTimer started_;
};

}  // namespace

Clock::~Clock() = default;

Clock& systemClock() {
    static SystemClock clock;
    return clock;
}

}  // namespace ambrel::handheld
