# The Debian packages the project needs, and the one function that installs those missing.
# Sourced by run.sh and test.sh.

AMBREL_BUILD_PACKAGES=(
  cmake ninja-build g++ ccache pkg-config lld
  qt6-base-dev qt6-base-dev-tools qt6-serialport-dev libgl-dev
  libqt6sql6-sqlite libqt6sql6-mysql libqt6sql6-odbc libsqlite3-dev unixodbc-dev
  qtkeychain-qt6-dev
  libv4l-dev
  # FFmpeg's -dev packages bring its libraries of their headers' version, which the capture layer
  # loads by name when it first records or decodes.
  libavcodec-dev libavformat-dev libavutil-dev libswscale-dev
  libasound2-dev libavc1394-dev libraw1394-dev libdc1394-dev
  fontconfig fonts-dejavu-core fonts-liberation
  cups-client
  libx11-dev libxtst-dev
)

AMBREL_TEST_PACKAGES=(
  clang-format
  libgtest-dev libgmock-dev libbenchmark-dev
  mariadb-server mariadb-client odbc-mariadb unixodbc
  cups cups-client cups-bsd
  zbar-tools zxing-cpp-tools zint libzint-dev libtiff-tools poppler-utils
  sqlite3 dbus libcsv-dev
  ffmpeg
  clang-16 libclang-rt-16-dev
  xvfb xdotool openbox x11-utils tesseract-ocr tesseract-ocr-eng
  iproute2 socat
  nodejs
  curl chromium
  wrk nginx-light
  iproute2
  vde2 vde-switch vde-wirefilter
)

# The npm packages the tests use, installed into build/npm: an independent ZPL renderer that draws
# the thermal printer's ZPL labels for the barcode readers (zpl-renderer-js, a pure WebAssembly
# build that needs no network at run time).
AMBREL_TEST_NPM_PACKAGES=(
  zpl-renderer-js@3.4.0
)

ambrel_install_missing() {
  local missing=() pkg
  for pkg in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$pkg")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1; then sudo=(sudo); else
      echo "These packages are missing and this user cannot install them: ${missing[*]}" >&2
      return 1
    fi
  fi
  export DEBIAN_FRONTEND=noninteractive
  # The package servers are asked only when something is missing.
  "${sudo[@]}" apt-get update -qq
  # Package scripts must not start system services (no init system in containers).
  local policy=/usr/sbin/policy-rc.d created_policy=0
  if [ ! -e "$policy" ]; then
    printf '#!/bin/sh\nexit 101\n' | "${sudo[@]}" tee "$policy" >/dev/null
    "${sudo[@]}" chmod +x "$policy"
    created_policy=1
  fi
  local status=0
  "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" || status=$?
  [ $created_policy -eq 1 ] && "${sudo[@]}" rm -f "$policy"
  return $status
}

# ambrel_install_npm_missing PACKAGE@VERSION...: installs into build/npm those not there yet (npm
# itself comes from Debian when the system has none).
ambrel_install_npm_missing() {
  command -v npm >/dev/null 2>&1 || ambrel_install_missing npm || return 1
  local folder=build/npm wanted name missing=()
  mkdir -p "$folder"
  for wanted in "$@"; do
    name=${wanted%@*}
    [ -f "$folder/node_modules/$name/package.json" ] && grep -q "\"version\": \"${wanted##*@}\"" \
      "$folder/node_modules/$name/package.json" || missing+=("$wanted")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing from npm: ${missing[*]}"
  npm install --prefix "$folder" --no-audit --no-fund --no-save "${missing[@]}"
}

# ambrel_configure: configures the one build tree `build`, kept between runs. ./run.sh and ./test.sh
# share the tree, so neither compiles again what the other compiled.
ambrel_configure() {
  local generator=()
  command -v ninja >/dev/null 2>&1 && generator=(-G Ninja)
  [ -f build/CMakeCache.txt ] && generator=()
  cmake -S . -B build "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo
}

# ambrel_build [TARGET...]: configures the tree and builds the targets named, or everything.
ambrel_build() {
  ambrel_configure
  local targets=()
  [ $# -gt 0 ] && targets=(--target "$@")
  cmake --build build --parallel "${AMBREL_JOBS:-$(nproc)}" "${targets[@]}"
}
