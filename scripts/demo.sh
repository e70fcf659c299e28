#!/usr/bin/env bash
# Sets everything up and runs the main job on the embedded development
# database: creates the demo database on first use and runs the stock
# query by product line on it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
DB="${ORVEN_DEMO_DB:-build/demo.db}"
if [ ! -f "$DB" ]; then
  build/bin/orven-devdb create "$DB" --boxes 10000
fi
build/bin/orven-sql --db "$DB" "SELECT COUNT(*) CAIXAS, SUM(PESO) PESO FROM ORVEN.V_POSICAO_ETIQUETA WHERE CANCELADO = 0 AND EXPEDIDO = 0"
