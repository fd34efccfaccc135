#!/bin/sh
# Compiler launcher of the benchmarks' compile checks: the compiler checks the source (templates
# instantiated, dependencies written) without making code, and the object the build expects is an
# empty file, since nothing links it.
set -e
out=""
prev=""
for arg in "$@"; do
  [ "$prev" = "-o" ] && out=$arg
  prev=$arg
done
"$@" -fsyntax-only
[ -n "$out" ] && : >"$out"
