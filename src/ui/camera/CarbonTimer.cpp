#include "ui/camera/CarbonTimer.h"

#include "capture/CaptureCodes.h"
#include "platform/Application.h"
#include "platform/Responder.h"
#include "ui/camera/RealCaptureCanvas.h"

#include <QTimerEvent>

#include <algorithm>
#include <cmath>

namespace ambrel::ui {

namespace {

std::vector<CarbonTimer*>& timerList() {
    static std::vector<CarbonTimer*> list;
    return list;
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

int CarbonTimer::AttachTimer(double durationSeconds) {
    const int milliseconds = std::max(0, static_cast<int>(std::lround(durationSeconds * 1000)));
    const int timer = startTimer(milliseconds, Qt::PreciseTimer);
    if (timer == 0) {
        // Without an event loop in this thread no timer can be installed.
        platform::responder().message(QStringLiteral("AttachTimer error ") + QString::number(capture::kWrongState));
    }
    return timer;
}

void CarbonTimer::RemoveTimer(int timer) { killTimer(timer); }

void CarbonTimer::FireAction() {
    if (action) action();
}

void CarbonTimer::timerEvent(QTimerEvent* event) { timeraction(event->timerId()); }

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
