#!/usr/bin/env bash
# Sets everything up and runs the main job on the embedded development
# database: the host program loads the report library, hands over its
# connection and opens EST03. Without a display it runs under Xvfb and
# saves a picture of the window to build/est03.png.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh -DORVEN_BUILD_TESTS=OFF -DORVEN_BUILD_BENCHMARKS=OFF

# Settings: the application role's password is generated once, kept in a
# file only the user can read, and never printed.
export ORVEN_SETTINGS="${ORVEN_SETTINGS:-$PWD/build/orven.ini}"
if [ ! -f "$ORVEN_SETTINGS" ]; then
  (
    umask 077
    printf '[database]\nrole_password=%s\n' "$(head -c 24 /dev/urandom | base64 | tr -d '/+=')" \
      > "$ORVEN_SETTINGS"
  )
fi

DB="${ORVEN_DEMO_DB:-$PWD/build/demo.db}"
if [ ! -f "$DB" ]; then
  build/bin/orven-devdb create "$DB" --boxes 10000
fi

if [ -n "${DISPLAY:-}" ]; then
  build/bin/orven-host --db "$DB" "$@"
else
  xvfb-run -a build/bin/orven-host --db "$DB" --screenshot build/est03.png "$@"
fi
