#!/usr/bin/env bash
# Installs what is missing, builds and starts Ambrel on the embedded database.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/packages.sh

ambrel_install_missing "${AMBREL_BUILD_PACKAGES[@]}"
ambrel_build ambrelapp labelcodes
exec build/bin/ambrelapp "$@"
