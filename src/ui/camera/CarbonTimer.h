#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <vector>

namespace ambrel::ui {

// A repeating timer of the event loop: it fires first after its duration and then every duration,
// and raises `action` each time. Every timer is listed while it exists, and each firing is routed
// through that list to the timers whose reference it carries.
class CarbonTimer : public QObject {
public:
    explicit CarbonTimer(double durationSeconds);
    ~CarbonTimer() override;

    // Installs the timer; a running one is replaced, so that no earlier timer keeps firing.
    void Start();
    void Stop();
    // Stops, takes the new duration and starts again, also a timer that was stopped.
    void Duration(double seconds);

    // The installed timer's reference; -1 while none is installed, 0 when installing failed.
    int ref() const { return ref_; }
    double duration() const { return duration_; }
    bool running() const { return ref_ > 0; }

    // Raised at every firing, when set.
    std::function<void()> action;

    static const std::vector<CarbonTimer*>& timers();

protected:
    // The new timer's reference, or 0 after showing "AttachTimer error " with the code.
    int AttachTimer(double durationSeconds);
    // The same for a timer that fires only while the operator is idle: once nothing has been typed,
    // clicked or moved for its duration on the program's clock, and then at every duration while that
    // lasts. Its failure shows "AttachIdleTimer error " with the code.
    int AttachIdleTimer(double durationSeconds);
    void RemoveTimer(int timer);
    virtual void FireAction();
    void timerEvent(QTimerEvent* event) override;

    int ref_ = -1;

private:
    static void timeraction(int timer);
    int attach(double durationSeconds, const QString& failure);

    double duration_;
    std::vector<int> idleTimers_;  // the references that AttachIdleTimer made
};

class RealCaptureCanvas;

// The capture canvas's poll timer: every 0.01 second it gives the canvas's grabber its time.
class CaptureClassTimer final : public CarbonTimer {
public:
    static constexpr double kPeriodSeconds = 0.01;

    explicit CaptureClassTimer(RealCaptureCanvas* canvas);

    void Event_action();

    RealCaptureCanvas* cc = nullptr;
};

}  // namespace ambrel::ui
