#pragma once

#include <chrono>
#include <functional>

namespace ambrel::testing {

// Runs the event loop until the condition holds, or a generous limit passes to end a broken test;
// the condition's last answer.
bool waitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit = std::chrono::seconds(10));

}  // namespace ambrel::testing
