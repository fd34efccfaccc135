#!/usr/bin/env bash
# Makes the databases of an earlier version of Ambrel for the upgrade tests: checks the commit out
# in a temporary worktree, builds tests/data/upgrade/earlier/FixtureMaker.cpp there against that version's
# own libraries, lets it make its embedded files, and its databases on a private MariaDB server
# (directly and through the ODBC data source), and keeps the files and the dumps in
# tests/data/upgrade/earlier/<name>/.
#   scripts/make-earlier-fixtures.sh <commit> <name>
set -euo pipefail
cd "$(dirname "$0")/.."
commit=$1
name=$2
here=$PWD
out=$here/tests/data/upgrade/earlier/$name
# Inside the build tree, where the shared compiler cache finds the files that have not changed since.
mkdir -p build
work=$(mktemp -d "$here/build/earlier.XXXXXX")
source scripts/services.sh

cleanup() {
  ambrel_stop_services
  git worktree remove --force --force "$work/tree" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

git worktree add --detach "$work/tree" "$commit"
mkdir -p "$work/tree/tests/upgrade/earlier"
cp tests/data/upgrade/earlier/FixtureMaker.cpp "$work/tree/tests/upgrade/earlier/"
cat >>"$work/tree/tests/data/booking/CMakeLists.txt" <<'CMAKE'
add_executable(fixture_maker ${CMAKE_SOURCE_DIR}/tests/upgrade/earlier/FixtureMaker.cpp)
target_link_libraries(fixture_maker PRIVATE ambrel_booking)
ambrel_target_options(fixture_maker)
CMAKE
(cd "$work/tree" && cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null &&
  cmake --build build --target fixture_maker --parallel "${AMBREL_JOBS:-4}")
maker=$(find "$work/tree/build" -name fixture_maker -type f -perm -u+x | head -1)

AMBREL_SERVICES_DIR=$work/services
mkdir -p "$AMBREL_SERVICES_DIR"
ambrel_start_mariadb
ambrel_write_odbc
export QT_QPA_PLATFORM=offscreen AMBREL_HOME=$work/home
mkdir -p "$AMBREL_HOME" "$work/embedded" "$out/embedded" "$out/mariadb" "$out/odbc"

"$maker" embedded "$work/embedded/"
for file in "$work"/embedded/*.amb; do cp "$file" "$out/embedded/"; done

"$maker" mysql "127.0.0.1:$AMBREL_TEST_MYSQL_PORT" "$AMBREL_TEST_MYSQL_USER" "$AMBREL_TEST_MYSQL_PASSWORD"
dump() {
  mariadb-dump --no-defaults --socket="$AMBREL_TEST_MYSQL_SOCKET" -uroot --compact --skip-comments \
    --default-character-set=utf8mb4 "$1"
}
for database in ambrelitems ambrelusers ambrelloc ambrellog; do dump "$database" >"$out/mariadb/$database.sql"; done

mariadb --no-defaults --socket="$AMBREL_TEST_MYSQL_SOCKET" -uroot -e 'create database earlierodbc character set utf8mb4'
"$maker" odbc "$AMBREL_TEST_ODBC_DSN;DATABASE=earlierodbc"
dump earlierodbc >"$out/odbc/ambrelodbc.sql"
echo "Made $out from $(git rev-parse --short "$commit")"
