# Starts the services the tests need, each in a private folder (in memory where the machine allows:
# TMPDIR, the tests' temporary folders, is there too), listening on loopback or on a socket file
# only, and stops them again. Sourced by test.sh.
#   MariaDB   AMBREL_TEST_MYSQL_HOST/PORT/USER/PASSWORD/SOCKET
#   ODBC      ODBCSYSINI, ODBCINI, AMBREL_TEST_ODBC_DSN, AMBREL_TEST_ODBC_DATABASE
#   CUPS      CUPS_SERVER (queues AmbrelOffice, the default, and AmbrelLabels on file devices)
#   X server  AMBREL_TEST_DISPLAY (Xvfb with the test extension, for the keyboard wedge's tests)
# The road tests of the whole program start a desktop each (ambrel_start_desktop, through
# tests/e2e/own-desktop.sh): AMBREL_TEST_DESKTOP, an Xvfb with the window manager openbox.

AMBREL_SERVICES_DIR=""
AMBREL_SERVICE_PIDS=()

ambrel_free_port() {
  local port
  for _ in $(seq 1 50); do
    port=$(( (RANDOM % 30000) + 20000 ))
    if ! (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then echo "$port"; return 0; fi
  done
  return 1
}

ambrel_start_mariadb() {
  local dir=$AMBREL_SERVICES_DIR/mysql
  # Its temporary tables in a folder of its own: what cleans the machine's /tmp meanwhile never
  # takes one from under a query.
  mkdir -p "$dir/data" "$dir/tmp"
  local user_opt=()
  [ "$(id -u)" -eq 0 ] && user_opt=(--user=root)
  mariadb-install-db --no-defaults "${user_opt[@]}" --datadir="$dir/data" \
    --auth-root-authentication-method=normal --skip-test-db >"$dir/install.log" 2>&1 || {
      cat "$dir/install.log" >&2; return 1; }
  local port; port=$(ambrel_free_port)
  mariadbd --no-defaults "${user_opt[@]}" --datadir="$dir/data" --socket="$dir/sock" --port="$port" \
    --bind-address=127.0.0.1 --tmpdir="$dir/tmp" --lower-case-table-names=1 --character-set-server=utf8mb4 \
    --collation-server=utf8mb4_general_ci --skip-log-bin --pid-file="$dir/pid" \
    --log-error="$dir/error.log" --innodb-buffer-pool-size=64M --innodb-flush-log-at-trx-commit=2 &
  AMBREL_SERVICE_PIDS+=($!)
  for _ in $(seq 1 100); do
    mariadb-admin --no-defaults --socket="$dir/sock" -uroot ping >/dev/null 2>&1 && break
    sleep 0.2
  done
  local password; password=$(head -c 12 /dev/urandom | od -An -tx1 | tr -d ' \n')
  mariadb --no-defaults --socket="$dir/sock" -uroot <<SQL || { cat "$dir/error.log" >&2; return 1; }
CREATE USER 'ambreltest'@'127.0.0.1' IDENTIFIED BY '$password';
CREATE USER 'ambreltest'@'localhost' IDENTIFIED BY '$password';
GRANT ALL PRIVILEGES ON *.* TO 'ambreltest'@'127.0.0.1' WITH GRANT OPTION;
GRANT ALL PRIVILEGES ON *.* TO 'ambreltest'@'localhost' WITH GRANT OPTION;
CREATE DATABASE ambrelodbc CHARACTER SET utf8mb4;
FLUSH PRIVILEGES;
SQL
  export AMBREL_TEST_MYSQL_HOST=127.0.0.1 AMBREL_TEST_MYSQL_PORT=$port AMBREL_TEST_MYSQL_USER=ambreltest
  export AMBREL_TEST_MYSQL_PASSWORD=$password AMBREL_TEST_MYSQL_SOCKET=$dir/sock
  echo "MariaDB listens on 127.0.0.1:$port"
}

ambrel_write_odbc() {
  local dir=$AMBREL_SERVICES_DIR/odbc driver
  mkdir -p "$dir"
  driver=$(dpkg -L odbc-mariadb 2>/dev/null | grep -m1 'libmaodbc\.so$')
  cat >"$dir/odbcinst.ini" <<INI
[MariaDB]
Description=MariaDB Connector/ODBC
Driver=$driver
INI
  cat >"$dir/odbc.ini" <<INI
[ambreltest]
Driver=MariaDB
SERVER=127.0.0.1
PORT=$AMBREL_TEST_MYSQL_PORT
DATABASE=ambrelodbc
USER=$AMBREL_TEST_MYSQL_USER
PASSWORD=$AMBREL_TEST_MYSQL_PASSWORD
CHARSET=utf8mb4
INI
  export ODBCSYSINI=$dir ODBCINI=$dir/odbc.ini
  export AMBREL_TEST_ODBC_DSN=ambreltest AMBREL_TEST_ODBC_DATABASE=ambrelodbc
}

ambrel_start_cups() {
  local dir=$AMBREL_SERVICES_DIR/cups
  mkdir -p "$dir"/{spool,tmp,cache,state,log,ppd}
  chmod 1777 "$dir/tmp"
  cat >"$dir/cupsd.conf" <<CONF
Listen $dir/cups.sock
LogLevel warn
WebInterface No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Location /admin>
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF
  cat >"$dir/cups-files.conf" <<CONF
ServerRoot $dir
RequestRoot $dir/spool
TempDir $dir/tmp
CacheDir $dir/cache
StateDir $dir/state
AccessLog $dir/log/access_log
ErrorLog $dir/log/error_log
PageLog $dir/log/page_log
FileDevice Yes
Sandboxing Relaxed
SystemGroup root lpadmin
CONF
  cupsd -f -c "$dir/cupsd.conf" -s "$dir/cups-files.conf" &
  AMBREL_SERVICE_PIDS+=($!)
  export CUPS_SERVER=$dir/cups.sock
  for _ in $(seq 1 50); do [ -S "$dir/cups.sock" ] && lpstat -r >/dev/null 2>&1 && break; sleep 0.2; done
  lpadmin -p AmbrelOffice -E -v "file://$dir/office.out" 2>/dev/null
  lpadmin -p AmbrelLabels -E -v "file://$dir/labels.out" 2>/dev/null
  lpadmin -d AmbrelOffice
  echo "CUPS listens on $CUPS_SERVER"
}

# Xvfb on a free display, with the server's options after $1; the display's name goes into the
# variable named $1. The server's own lock file (/tmp/.X<n>-lock, made atomically, holding its
# process id) decides whose a display is, so that servers started at the same moment, by this run
# or by another, never share one: the display is ours once the lock names our server and the
# server answers.
ambrel_start_xvfb() {
  local variable=${1:-AMBREL_TEST_DISPLAY} display pid holder
  shift || true
  for _ in $(seq 1 100); do
    display=$(( (RANDOM % 900) + 100 ))
    [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ] && continue
    Xvfb ":$display" -screen 0 1024x768x24 -nolisten tcp "$@" >"$AMBREL_SERVICES_DIR/xvfb$display.log" 2>&1 &
    pid=$!
    # Generous: a loaded machine starts it in seconds.
    for _ in $(seq 1 300); do
      holder=$(tr -d ' \n' 2>/dev/null <"/tmp/.X$display-lock" || true)
      # Another server took the display first: ours stops at once.
      [ -n "$holder" ] && [ "$holder" != "$pid" ] && break
      [ "$holder" = "$pid" ] && DISPLAY=":$display" xprop -root >/dev/null 2>&1 && break
      sleep 0.1
    done
    if [ "$holder" = "$pid" ] && DISPLAY=":$display" xprop -root >/dev/null 2>&1; then
      AMBREL_SERVICE_PIDS+=("$pid")
      export "$variable=:$display"
      echo "Xvfb serves $variable=:$display"
      return 0
    fi
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  echo "No X server could be started" >&2
  return 1
}

# An operator's desktop: an X server of its own, so that the window manager never meets the
# keyboard wedge's tests, with openbox managing the windows as on a real desktop. Every road test
# of the whole program starts one for itself (tests/e2e/own-desktop.sh).
ambrel_start_desktop() {
  # An X server resets when its last client leaves, and refuses connections meanwhile: the check
  # that it answers would leave the window manager to meet the reset. No key repeats (-r): on a
  # loaded machine a key whose release xdotool sends late would be typed again, into whatever box
  # the first press opened.
  ambrel_start_xvfb AMBREL_TEST_DESKTOP -noreset -r || return 1
  DISPLAY=$AMBREL_TEST_DESKTOP openbox --sm-disable >"$AMBREL_SERVICES_DIR/openbox.log" 2>&1 &
  AMBREL_SERVICE_PIDS+=($!)
  for _ in $(seq 1 300); do
    if DISPLAY=$AMBREL_TEST_DESKTOP xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
      echo "openbox manages $AMBREL_TEST_DESKTOP"
      return 0
    fi
    sleep 0.1
  done
  cat "$AMBREL_SERVICES_DIR/openbox.log" "$AMBREL_SERVICES_DIR/xvfb${AMBREL_TEST_DESKTOP#:}.log" >&2
  echo "openbox did not start on $AMBREL_TEST_DESKTOP" >&2
  return 1
}

ambrel_stop_services() {
  local pid
  # A build that runs beside the services' start (test.sh) stops with them when the script ends
  # before it: its build tool first, which stops the compilers it runs.
  if [ -n "${AMBREL_BUILD_PID:-}" ]; then
    pkill -TERM -P "$AMBREL_BUILD_PID" 2>/dev/null || true
    kill "$AMBREL_BUILD_PID" 2>/dev/null || true
    wait "$AMBREL_BUILD_PID" 2>/dev/null || true
  fi
  for pid in "${AMBREL_SERVICE_PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${AMBREL_SERVICE_PIDS[@]}"; do wait "$pid" 2>/dev/null || true; done
  [ -n "$AMBREL_SERVICES_DIR" ] && rm -rf "$AMBREL_SERVICES_DIR"
}

# Where the services and the tests keep their files: a folder in memory (/dev/shm) where the
# machine has one with room, since the tests' databases write through to the disk at every commit
# and a busy disk keeps each of them waiting; the temporary folder otherwise.
ambrel_scratch_folder() {
  local memory=/dev/shm
  if [ -d "$memory" ] && [ -w "$memory" ] && [ "$(stat -f -c %T "$memory" 2>/dev/null)" = tmpfs ] &&
     [ "$(df --output=avail -k "$memory" 2>/dev/null | tail -1)" -gt $((1024 * 1024)) ]; then
    echo "$memory"
  else
    echo "${TMPDIR:-/tmp}"
  fi
}

ambrel_start_services() {
  AMBREL_SERVICES_DIR=$(mktemp -d "$(ambrel_scratch_folder)/ambrel-services.XXXXXX")
  chmod 755 "$AMBREL_SERVICES_DIR"
  trap ambrel_stop_services EXIT
  # The tests' own temporary folders go there too, and go with it.
  mkdir -m 1777 "$AMBREL_SERVICES_DIR/tmp"
  export TMPDIR=$AMBREL_SERVICES_DIR/tmp
  ambrel_start_mariadb
  ambrel_write_odbc
  ambrel_start_cups
  # Never reset: a test that connects while the last one's client leaves would be refused meanwhile.
  ambrel_start_xvfb AMBREL_TEST_DISPLAY -noreset
}
