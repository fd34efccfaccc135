#include "ui/camera/CarbonTimer.h"

#include "capture/CaptureCodes.h"
#include "platform/Application.h"
#include "platform/Dates.h"
#include "platform/Responder.h"
#include "ui/camera/RealCaptureCanvas.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QEvent>
#include <QTimerEvent>

#include <algorithm>
#include <cmath>

namespace ambrel::ui {

namespace {

std::vector<CarbonTimer*>& timerList() {
    static std::vector<CarbonTimer*> list;
    return list;
}

// Notes the moment of the operator's last key, click, wheel or pointer move in the application, on
// the program's clock.
class InputWatch final : public QObject {
public:
    InputWatch() : QObject(QCoreApplication::instance()), last_(platform::now()) {
        QCoreApplication::instance()->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
            case QEvent::KeyPress:
            case QEvent::MouseButtonPress:
            case QEvent::MouseMove:
            case QEvent::Wheel:
                last_ = platform::now();
                break;
            default:
                break;
        }
        return false;
    }
    qint64 idleMilliseconds() {
        const QDateTime now = platform::now();
        // A clock set back counts from its new time, so that idleness is not put off until it catches up.
        if (now < last_) last_ = now;
        return last_.msecsTo(now);
    }

private:
    QDateTime last_;
};

// Watched from the first idle timer on, by the application.
InputWatch& operatorInput() {
    static InputWatch* watch = new InputWatch;
    return *watch;
}

}  // namespace

CarbonTimer::CarbonTimer(double durationSeconds) : duration_(durationSeconds) { timerList().push_back(this); }

CarbonTimer::~CarbonTimer() {
    Stop();
    // The list names live timers only: a timer that is gone is never fired.
    std::erase(timerList(), this);
}

const std::vector<CarbonTimer*>& CarbonTimer::timers() { return timerList(); }

void CarbonTimer::Start() {
    Stop();
    ref_ = AttachTimer(duration_);
}

void CarbonTimer::Stop() {
    if (ref_ != -1 && ref_ != 0) RemoveTimer(ref_);
    ref_ = -1;
}

void CarbonTimer::Duration(double seconds) {
    Stop();
    duration_ = seconds;
    Start();
}

int CarbonTimer::attach(double durationSeconds, const QString& failure) {
    const int milliseconds = std::max(0, static_cast<int>(std::lround(durationSeconds * 1000)));
    const int timer = startTimer(milliseconds, Qt::PreciseTimer);
    if (timer == 0) {
        // Without an event loop in this thread no timer can be installed.
        platform::responder().message(failure + QString::number(capture::kWrongState));
    }
    return timer;
}

int CarbonTimer::AttachTimer(double durationSeconds) {
    return attach(durationSeconds, QStringLiteral("AttachTimer error "));
}

int CarbonTimer::AttachIdleTimer(double durationSeconds) {
    operatorInput();
    const int timer = attach(durationSeconds, QStringLiteral("AttachIdleTimer error "));
    if (timer != 0) idleTimers_.push_back(timer);
    return timer;
}

void CarbonTimer::RemoveTimer(int timer) {
    killTimer(timer);
    std::erase(idleTimers_, timer);
}

void CarbonTimer::FireAction() {
    if (action) action();
}

void CarbonTimer::timerEvent(QTimerEvent* event) {
    const int timer = event->timerId();
    const bool idleTimer = std::find(idleTimers_.begin(), idleTimers_.end(), timer) != idleTimers_.end();
    if (idleTimer && operatorInput().idleMilliseconds() < std::lround(duration_ * 1000)) return;
    timeraction(timer);
}

void CarbonTimer::timeraction(int timer) {
    // The length is read again at every step: an action may make a timer.
    for (std::size_t i = 0; i < timerList().size(); ++i) {
        CarbonTimer* each = timerList()[i];
        if (each->ref_ == timer) platform::runHandler([each] { each->FireAction(); });
    }
}

CaptureClassTimer::CaptureClassTimer(RealCaptureCanvas* canvas) : CarbonTimer(kPeriodSeconds), cc(canvas) {
    action = [this] { Event_action(); };
}

void CaptureClassTimer::Event_action() {
    if (cc != nullptr) cc->Idle();
}

}  // namespace ambrel::ui
