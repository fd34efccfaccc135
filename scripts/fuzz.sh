#!/usr/bin/env bash
# Runs one fuzz target for a given time: scripts/fuzz.sh <target> <seconds> [libFuzzer options...]
# Builds the targets with clang and libFuzzer under the address and undefined-behaviour sanitizers
# in build-fuzz, starts from the target's seed corpus in fuzz/corpus/<target> and keeps what it
# learns in build-fuzz/corpus/<target>. An input that makes a sanitizer report, a check fail or a
# run take over a second is written to build-fuzz/findings/<target>/; copy it into
# fuzz/crashes/<target>/ once the fault is mended, so that ./test.sh replays it from then on.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh

if [ $# -lt 2 ]; then
  echo "usage: scripts/fuzz.sh <target> <seconds> [libFuzzer options...]" >&2
  echo "targets: $(ls fuzz/corpus | tr '\n' ' ')" >&2
  exit 2
fi
target=$1 seconds=$2
shift 2
[ -d "fuzz/corpus/$target" ] || { echo "No fuzz target $target" >&2; exit 2; }

ambrel_install_missing "${AMBREL_BUILD_PACKAGES[@]}" "${AMBREL_TEST_PACKAGES[@]}"
generator=()
command -v ninja >/dev/null 2>&1 && [ ! -f build-fuzz/CMakeCache.txt ] && generator=(-G Ninja)
cmake -S . -B build-fuzz "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++-16 \
  -DAMBREL_FUZZ=ON -DAMBREL_TESTS=OFF -DAMBREL_BENCH=OFF -DAMBREL_WERROR=OFF >/dev/null
cmake --build build-fuzz --target "fuzz_$target" --parallel "${AMBREL_FUZZ_JOBS:-$(nproc)}"

# Absolute paths: a target may change the current folder while an input runs.
work=$PWD/build-fuzz/corpus/$target findings=$PWD/build-fuzz/findings/$target
mkdir -p "$work" "$findings"
# The targets write files for every input: a folder in memory keeps that from the disk.
scratch=$(mktemp -d "${AMBREL_FUZZ_TMP:-/dev/shm}/ambrel-fuzz.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
export TMPDIR=$scratch QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}
# Stacks with function names and lines when a symbolizer is at hand.
for symbolizer in llvm-symbolizer-16 llvm-symbolizer; do
  if command -v "$symbolizer" >/dev/null 2>&1; then
    export ASAN_SYMBOLIZER_PATH=${ASAN_SYMBOLIZER_PATH:-$(command -v "$symbolizer")}
    break
  fi
done
"build-fuzz/bin/fuzz_$target" "$work" "$PWD/fuzz/corpus/$target" -max_total_time="$seconds" -timeout=1 \
  -rss_limit_mb=4096 -print_final_stats=1 -artifact_prefix="$findings/" "$@"
