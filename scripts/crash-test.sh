#!/usr/bin/env bash
# Kills a booking child N times at random moments and checks the records after each kill, then
# kills a MariaDB server of its own M times while a child books on it:
# scripts/crash-test.sh [kills] [server kills]   (1000 and 20 unless given; ./test.sh runs 100 and 5)
# Builds the booking tests in the usual build tree first.
set -euo pipefail
cd "$(dirname "$0")/.."
kills=${1:-1000}
server_kills=${2:-20}
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
cmake --build build --target booking_tests booking_crash_child
AMBREL_CRASH_KILLS=$kills AMBREL_SERVER_KILLS=$server_kills QT_QPA_PLATFORM=offscreen \
  build/bin/booking_tests --gtest_filter='CrashTest.*:ServerCrashTest.*'
