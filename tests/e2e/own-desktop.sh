#!/usr/bin/env bash
# Runs one road test (the test program and its arguments, as CTest gives them) on a desktop of its
# own: an X server with the window manager openbox (AMBREL_TEST_DESKTOP), in a network of its own
# with only a loopback, so that the program's servers (2080, 2081) and the road's clients meet no
# other road's, of this run or of another. The test MariaDB server is reached at its usual address
# through a relay to its socket file. The folders and files of the machine stay shared.
#
# The network is made by root (as CI runs ./test.sh) or in a user namespace of the user's own.
# Where neither can be made, the road runs on the machine's network and holds a lock that every
# such road on the machine shares: two copies of the program cannot listen on one port.
set -euo pipefail
# CTest asks the program for its list of tests through this script too.
case " $* " in *" --gtest_list_tests "*) exec "$@" ;; esac

if [ -z "${AMBREL_ROAD_NETWORK:-}" ]; then
  if [ "$(id -u)" -eq 0 ] && unshare --net true 2>/dev/null; then
    AMBREL_ROAD_NETWORK=own exec unshare --net -- "$0" "$@"
  elif unshare --user --map-root-user --net true 2>/dev/null; then
    AMBREL_ROAD_NETWORK=own exec unshare --user --map-root-user --net -- "$0" "$@"
  fi
  AMBREL_ROAD_NETWORK=shared
fi
export AMBREL_ROAD_NETWORK

top=$(cd "$(dirname "$0")/../.." && pwd)
source "$top/scripts/services.sh"
AMBREL_SERVICES_DIR=$(mktemp -d "${TMPDIR:-/tmp}/ambrel-road.XXXXXX")
road=""
finish() {
  if [ -n "$road" ]; then kill "$road" 2>/dev/null || true; wait "$road" 2>/dev/null || true; fi
  ambrel_stop_services
}
trap finish EXIT
trap 'exit 143' TERM INT

if [ "$AMBREL_ROAD_NETWORK" = own ]; then
  ip link set lo up
  if [ -n "${AMBREL_TEST_MYSQL_SOCKET:-}" ] && [ -n "${AMBREL_TEST_MYSQL_PORT:-}" ]; then
    socat "TCP-LISTEN:$AMBREL_TEST_MYSQL_PORT,bind=127.0.0.1,reuseaddr,fork" \
      "UNIX-CONNECT:$AMBREL_TEST_MYSQL_SOCKET" 2>"$AMBREL_SERVICES_DIR/relay.log" &
    AMBREL_SERVICE_PIDS+=($!)
    for _ in $(seq 1 100); do
      [ -n "$(ss -Hltn "sport = :$AMBREL_TEST_MYSQL_PORT")" ] && break
      sleep 0.1
    done
  fi
else
  lock=/tmp/ambrel-road-network.lock
  [ -e "$lock" ] || (umask 0 && : >>"$lock")
  exec {held}<"$lock"
  echo "No network namespace can be made here: this road waits for every other road on this machine"
  flock "$held"
fi

ambrel_start_desktop >/dev/null
"$@" &
road=$!
status=0
wait "$road" || status=$?
road=""
exit $status
