#pragma once

#include <QObject>

#include <functional>

class QTimer;

namespace ambrel::platform {

// A timer with the modes the windows use: 0 off, 1 fires once, 2 fires every period.
// Setting the mode to 1 or 2 (re)starts it; its action runs at the event boundary.
class Timer : public QObject {
public:
    enum Mode { Off = 0, Single = 1, Multiple = 2 };

    explicit Timer(QObject* parent = nullptr);

    void setPeriod(int milliseconds);
    int period() const { return period_; }
    void setMode(int mode);
    int mode() const { return mode_; }
    void onAction(std::function<void()> action) { action_ = std::move(action); }
    bool isActive() const;
    // Runs the action now, as if the period had passed (tests).
    void fire();

private:
    void restart();

    QTimer* timer_;
    int period_ = 1000;
    int mode_ = Off;
    std::function<void()> action_;
};

}  // namespace ambrel::platform
