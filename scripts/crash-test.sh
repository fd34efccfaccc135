#!/usr/bin/env bash
# Kills a booking child N times at random moments and checks the records after each kill:
# scripts/crash-test.sh [kills]   (1000 unless given; ./test.sh runs 100)
# Builds the booking tests in the usual build tree first.
set -euo pipefail
cd "$(dirname "$0")/.."
kills=${1:-1000}
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
cmake --build build --target booking_tests booking_crash_child
AMBREL_CRASH_KILLS=$kills QT_QPA_PLATFORM=offscreen build/bin/booking_tests --gtest_filter='CrashTest.*'
