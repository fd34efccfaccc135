/*
 * Gathers events into a count and passes it to a callback, at once after a quiet period and
 * otherwise through a one-shot timer.
 */
#include "net/CountedLine.h"

#include <algorithm>
#include <utility>

namespace ambrel::net {

CountedLine::CountedLine(std::function<void(int count)> write, int periodMilliseconds, QObject* parent)
    : QObject(parent), write_(std::move(write)), period_(periodMilliseconds) {
    later_.setSingleShot(true);
    connect(&later_, &QTimer::timeout, this, &CountedLine::write);
}

void CountedLine::count() {
    ++held_;
    // The pending timer will report this event too.
    if (later_.isActive()) return;
    if (!lastLine_.isValid() || lastLine_.hasExpired(period_)) {
        write();
        return;
    }
    // With a period of 1000 and 300 elapsed, it waits 700.
    later_.start(int(std::max<qint64>(0, period_ - lastLine_.elapsed())));
}

void CountedLine::write() {
    if (held_ == 0) return;
    // Zeroed before the callback runs, so events counted within it are not lost.
    write_(std::exchange(held_, 0));
    lastLine_.start();
}

}  // namespace ambrel::net
