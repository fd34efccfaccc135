#!/usr/bin/env bash
# Times a cold ./test.sh as CI meets it: a fresh clone of this checkout's HEAD, no compiler cache,
# the build and the tests held to the cores given (default two: 0,1). Packages are installed first,
# outside the timing, as on a CI machine that has them.
#   scripts/time-cold-build.sh [CORES]
# Prints the whole run, the build (from Ninja's log), the tests (CTest's own figure) and the rest,
# and checks that ./run.sh would then compile nothing. The clone is left in a temporary folder.
set -euo pipefail
cores=${1:-0,1}
top=$(git -C "$(dirname "$0")" rev-parse --show-toplevel)
source "$top/scripts/packages.sh"
ambrel_install_missing "${AMBREL_BUILD_PACKAGES[@]}" "${AMBREL_TEST_PACKAGES[@]}"

work=$(mktemp -d "${TMPDIR:-/tmp}/ambrel-cold.XXXXXX")
git clone -q "$top" "$work/ambrel"
cd "$work/ambrel"
echo "Cold ./test.sh of $(git rev-parse --short HEAD) on cores $cores, log in $work/test.log"
start=$(date +%s)
status=0
CCACHE_DISABLE=1 taskset -c "$cores" ./test.sh >"$work/test.log" 2>&1 || status=$?
total=$(( $(date +%s) - start ))

# Ninja's log: start and end of every step in milliseconds since the build began.
build_ms=$(awk 'NR > 1 && $2 > max { max = $2 } END { print max + 0 }' build/.ninja_log)
tests=$(grep -o 'Total Test time (real) = *[0-9.]* sec' "$work/test.log" | grep -o '[0-9.]* sec' || echo "?")
printf 'whole run: %d s (%d min %d s), exit status %d\n' "$total" $((total / 60)) $((total % 60)) "$status"
printf 'build:     %d s (%d min %d s)\n' $((build_ms / 1000)) $((build_ms / 60000)) $((build_ms / 1000 % 60))
printf 'tests:     %s\n' "$tests"
# The rest: the packages' check, configuring, the format check and the services.
if [[ $tests =~ ^[0-9.]+ ]]; then
  printf 'the rest:  %d s\n' $((total - build_ms / 1000 - ${BASH_REMATCH[0]%.*}))
fi
# A dry run cannot check the globbed folders and always shows CMake re-running: build for real.
if ninja -C build ambrelapp labelcodes | tee "$work/run-build.log" | grep -q 'no work to do'; then
  echo "./run.sh afterwards: nothing to compile"
else
  echo "./run.sh afterwards compiled:"; cat "$work/run-build.log"
fi
exit $status
