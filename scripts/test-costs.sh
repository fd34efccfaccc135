#!/usr/bin/env bash
# Writes the table of the tests' seconds (tests/costs/costs.txt), from which CTest starts the
# longest tests first on a build that has never run them, out of the times that CTest measured in
# a build tree (its Testing/Temporary/CTestCostData.txt):
#   scripts/test-costs.sh [BUILD-TREE]   (default: build)
# Take them from a run on two cores as CI meets it: scripts/time-cold-build.sh leaves its clone.
# Every test of a second or more, the longest first; the others start after them in any order.
set -euo pipefail
top=$(git -C "$(dirname "$0")" rev-parse --show-toplevel)
data=${1:-$top/build}/Testing/Temporary/CTestCostData.txt
[ -f "$data" ] || { echo "No times measured in ${1:-build} ($data)" >&2; exit 1; }
{
  echo "# Seconds that each test took in a run on two cores, the longest first (scripts/test-costs.sh)."
  # "<name> <runs> <seconds>" up to the line "---"; a name may hold spaces.
  awk '/^---/ { exit } NF >= 3 && $NF >= 1 { name = $0; sub(/ [0-9]+ [0-9.]+$/, "", name); printf "%.1f %s\n", $NF, name }' \
    "$data" | sort -k1,1 -g -r
} >"$top/tests/costs/costs.txt"
echo "$(grep -c '^[0-9]' "$top/tests/costs/costs.txt") tests in tests/costs/costs.txt"
