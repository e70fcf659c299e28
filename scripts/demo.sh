#!/usr/bin/env bash
# Sets everything up and runs the main job on the embedded development
# database: the host program loads the report library, hands over its
# connection and opens EST03. Without a display it runs under Xvfb and
# saves pictures of the window: the panel as first shown and with the
# breakdown "por Camara e Endereço" on a chamber with address structure,
# in Portuguese, Spanish and English (build/screenshots/), and writes the
# stock report by product line in detail to build/est03-linha.pdf.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVEN_BUILD_TESTS=OFF -DORVEN_BUILD_BENCHMARKS=OFF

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
  mkdir -p build/screenshots
  for lang in 1:pt 2:es 3:en; do
    n="${lang%%:*}"; name="${lang##*:}"
    xvfb-run -a build/bin/orven-host --db "$DB" --language "$n" \
      --screenshot "build/screenshots/est03-panel-$name.png" "$@"
    # Chamber 1 of the demo plant has an address structure.
    xvfb-run -a build/bin/orven-host --db "$DB" --language "$n" \
      --screenshot "build/screenshots/est03-breakdown14-$name.png" \
      --set edCamara=1 --set cmbQuebra=14 "$@"
  done
  # The report itself, as Visualiza would show it: the whole stock by
  # product line with the boxes under each row.
  build/bin/orven-report --db "$DB" --quebra 0 --analitico --pdf build/est03-linha.pdf
  echo "demo: screenshots in build/screenshots/, the report in build/est03-linha.pdf"
fi
