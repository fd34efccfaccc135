#include "support/WaitFor.h"

#include <QEventLoop>
#include <QTimer>

namespace ambrel::testing {

bool waitFor(const std::function<bool()>& condition) {
    QEventLoop loop;
    QTimer limit;
    limit.setSingleShot(true);
    limit.start(10000);
    // Wakes the loop now and then for conditions that no event of this thread changes.
    QTimer tick;
    tick.start(20);
    while (!condition() && limit.isActive()) loop.processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    return condition();
}

}  // namespace ambrel::testing
