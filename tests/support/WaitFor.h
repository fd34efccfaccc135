#pragma once

#include <chrono>
#include <functional>

namespace ambrel::testing {

// Runs the event loop until the condition holds, or a generous limit passes to end a broken test;
// the condition's last answer.
bool waitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit = std::chrono::seconds(10));

// Where an absence is what is checked: whether `happened` stayed false, looked at again and again
// while the event loop runs, for `allowed`: the time that the program is given to do it (its own
// deadline, timer or pause, as the caller names it), after which a fault would have shown. Never a
// pause of its own: every check of an absence goes through here, with the program's time and why.
bool doesNotHappenWithin(const std::function<bool()>& happened, std::chrono::milliseconds allowed);

}  // namespace ambrel::testing
