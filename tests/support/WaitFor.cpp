#include "support/WaitFor.h"

#include <QEventLoop>
#include <QTimer>

namespace ambrel::testing {

bool waitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    deadline.start(limit);
    // Wakes the loop now and then for conditions that no event of this thread changes.
    QTimer tick;
    tick.start(20);
    while (!condition() && deadline.isActive())
        loop.processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    return condition();
}

bool doesNotHappenWithin(const std::function<bool()>& happened, std::chrono::milliseconds allowed) {
    // The waiting looks once more when the time is up.
    return !waitFor(happened, allowed);
}

}  // namespace ambrel::testing
