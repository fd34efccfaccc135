#!/usr/bin/env bash
# Installs what is missing, builds, starts the services the tests need and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/packages.sh
source scripts/services.sh

ambrel_install_missing "${AMBREL_BUILD_PACKAGES[@]}" "${AMBREL_TEST_PACKAGES[@]}"
ambrel_install_npm_missing "${AMBREL_TEST_NPM_PACKAGES[@]}"
ambrel_configure
# The build runs while the services start, which mostly wait for their servers to come up. Among
# its steps: the sources are formatted as the format target formats them (cmake --build build
# --target format).
cmake --build build --parallel "${AMBREL_JOBS:-$(nproc)}" --target all check-format &
AMBREL_BUILD_PID=$!
ambrel_start_services
build_status=0
wait "$AMBREL_BUILD_PID" || build_status=$?
AMBREL_BUILD_PID=""
[ "$build_status" -eq 0 ] || exit "$build_status"

export QT_QPA_PLATFORM=offscreen
jobs=${AMBREL_JOBS:-$(nproc)}
# Two lanes per job for the tests, since many of them wait a good part of their time for the test
# server, a peer or a lock to let go (one lane a job left a quarter of two cores idle), and beside
# the lanes a desktop per job for the road tests, which mostly wait for the program they drive
# (ambrel_add_test in cmake/AmbrelTargets.cmake); the tests of the server's bulk work take the one
# bulk place in turn (tests/costs/ApplyCosts.cmake).
cat >build/ctest-resources.json <<JSON
{"version": {"major": 1, "minor": 0},
 "local": [{"lanes": [{"id": "0", "slots": $((2 * jobs))}], "desktops": [{"id": "0", "slots": $jobs}],
            "bulk": [{"id": "0", "slots": 1}]}]}
JSON
# CTest finds the file by the build's CTEST_RESOURCE_SPEC_FILE (CMakeLists.txt).
ctest_cmd=(ctest --test-dir build --output-on-failure --parallel $((3 * jobs)) --timeout 300)
status=0
if command -v dbus-run-session >/dev/null 2>&1; then
  # A private session bus for the scripting interface's tests.
  dbus-run-session -- "${ctest_cmd[@]}" || status=$?
else
  "${ctest_cmd[@]}" || status=$?
fi
exit $status
