#!/usr/bin/env bash
# Writes src/labels/ShippedLayoutVersions.cpp: the SHA-256 of every version of every layout that
# data/LabelTemplates has held in the history of the current branch, and of the layouts there now,
# so that a start knows a layout that an earlier version put into the application folder and the
# operator never changed. Run it after changing a shipped layout (the app tests fail until then).
set -euo pipefail
cd "$(dirname "$0")/.."
out=src/labels/ShippedLayoutVersions.cpp
rows=$(
  {
    for commit in $(git rev-list HEAD -- data/LabelTemplates); do
      git ls-tree -r "$commit" -- data/LabelTemplates | while IFS=$'\t' read -r meta path; do
        blob=${meta##* }
        printf '%s\t%s\n' "${path#data/LabelTemplates/}" "$(git cat-file blob "$blob" | sha256sum | cut -d' ' -f1)"
      done
    done
    find data/LabelTemplates -type f | while read -r path; do
      printf '%s\t%s\n' "${path#data/LabelTemplates/}" "$(sha256sum <"$path" | cut -d' ' -f1)"
    done
  } | LC_ALL=C sort -u
)
{
  echo '// Made by scripts/shipped-layouts.sh: every version of every layout that has come with the'
  echo '// program, by its path inside LabelTemplates and the SHA-256 of its bytes.'
  echo '#include "labels/ShippedLayouts.h"'
  echo
  echo 'namespace ambrel::parselabels {'
  echo
  echo 'namespace {'
  echo
  echo 'constexpr ShippedLayoutVersion kVersions[] = {'
  while IFS=$'\t' read -r path hash; do
    printf '    {u"%s", u"%s"},\n' "$path" "$hash"
  done <<<"$rows"
  echo '};'
  echo
  echo '}  // namespace'
  echo
  echo 'std::span<const ShippedLayoutVersion> shippedLayoutVersions() { return kVersions; }'
  echo
  echo '}  // namespace ambrel::parselabels'
} >"$out"
echo "Wrote $out ($(wc -l <<<"$rows") versions)"
