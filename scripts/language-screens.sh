#!/usr/bin/env bash
# Pictures of the screens in the three languages (1 Portuguese, 2 Spanish,
# 3 English), made by the language tests on Qt's offscreen platform: the
# EST03 panel with a lookup open (idioma<N>-painel-pesquisa.png), the wait
# window over the panel (idioma<N>-espera.png) and the preview
# (idioma<N>-previa.png). Saved under build/language-screens/ or the folder
# given. Needs the tests built (scripts/setup.sh).
#
#   bash scripts/language-screens.sh [FOLDER]
set -euo pipefail
cd "$(dirname "$0")/.."
OUT=${1:-$PWD/build/language-screens}
mkdir -p "$OUT"
ORVEN_SCREENSHOT_DIR=$OUT QT_QPA_PLATFORM=offscreen \
    build/bin/orven_stock_form_tests --gtest_filter='IdiomaEst03.*'
echo "language-screens: pictures in $OUT"
ls "$OUT"
