/*
 * Wraps a QTimer behind a mode number; setting the mode stops and restarts it, and each timeout
 * ends in fire().
 */
#include "platform/Timer.h"

#include "platform/Application.h"

#include <QTimer>

namespace ambrel::platform {

Timer::Timer(QObject* parent) : QObject(parent), timer_(new QTimer(this)) {
    connect(timer_, &QTimer::timeout, this, &Timer::fire);
}

void Timer::setPeriod(int milliseconds) {
    period_ = milliseconds;
    timer_->setInterval(period_);
}

void Timer::setMode(int mode) {
    mode_ = mode;
    restart();
}

bool Timer::isActive() const { return timer_->isActive(); }

void Timer::restart() {
    timer_->stop();
    if (mode_ == Off) return;
    timer_->setSingleShot(mode_ == Single);
    timer_->setInterval(period_);
    timer_->start();
}

void Timer::fire() {
    if (mode_ == Single) {
        // Switched off before the action runs, so an action that sets mode 1 again leaves the
        // timer running.
        mode_ = Off;
        timer_->stop();
    }
    if (action_) runHandler(action_);
}

}  // namespace ambrel::platform
