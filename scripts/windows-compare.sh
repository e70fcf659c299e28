#!/usr/bin/env bash
# The Windows build against the Linux build on one plant: orven-devdb.exe
# (under Wine) creates a plant, and orven-report of each build writes the
# detail PDF of breakdown 0 and the workbook of breakdown 14 from it; the
# PDFs' `pdftotext -layout` text (the clock masked) and the workbooks' cells
# must be equal. The Linux programs come from LINUX_BIN.
#
#   bash scripts/windows-compare.sh LINUX_BIN [BOXES]
#
# Run after scripts/windows.sh; the files stay in build-windows/compare/.
set -euo pipefail
cd "$(dirname "$0")/.."
LINUX_BIN="$(cd "${1:?give the bin folder of a Linux build}" && pwd)"
BOXES="${2:-20000}"
CACHE="${ORVEN_WINDOWS_CACHE:-$HOME/.cache/orven-windows}"
BUILD_DIR="${ORVEN_WINDOWS_BUILD_DIR:-build-windows}"
WIN_BIN="$(cd "$BUILD_DIR/bin" && pwd)"
OUT="$(mkdir -p "$BUILD_DIR/compare" && cd "$BUILD_DIR/compare" && pwd)"
export WINEPREFIX="$CACHE/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# Both builds read the same settings: none but the test's own.
export ORVEN_SETTINGS="$OUT/orven.ini"
: >"$ORVEN_SETTINGS"

rm -f "$OUT"/plant.db "$OUT"/linux.* "$OUT"/windows.*
echo "== orven-devdb.exe create, $BOXES boxes (Wine)"
time wine "$WIN_BIN/orven-devdb.exe" create "Z:$OUT/plant.db" --boxes "$BOXES" --seed 7 \
  --today 2026-12-15 --no-role

run_both() { # NAME ARGS...: both builds' orven-report with ARGS, OUT.EXT per build
  local name="$1"; shift
  echo "== $name: Linux"
  "$LINUX_BIN/orven-report" --db "$OUT/plant.db" "$@" "$OUT/linux.$name"
  echo "== $name: Windows (Wine, under Xvfb)"
  xvfb-run -a wine "$WIN_BIN/orven-report.exe" --db "Z:$OUT/plant.db" "$@" "Z:$OUT/windows.$name"
}
run_both pdf --quebra 0 --analitico --pdf
run_both xlsx --quebra 14 --xlsx

mask() { # the report's clock: today's date and times of day
  pdftotext -layout "$1" - | sed -E 's#[0-9]{2}:[0-9]{2}(:[0-9]{2})?#hh:mm#g; s#'"$(date +%d/%m/%Y)"'#TODAY#g'
}
mask "$OUT/linux.pdf" >"$OUT/linux.txt"
mask "$OUT/windows.pdf" >"$OUT/windows.txt"
cells() {
  python3 - "$1" <<'PY'
import re, sys, zipfile
from xml.etree import ElementTree as ET
ns = {"m": "http://schemas.openxmlformats.org/spreadsheetml/2006/main"}
z = zipfile.ZipFile(sys.argv[1])
shared = []
if "xl/sharedStrings.xml" in z.namelist():
    for si in ET.fromstring(z.read("xl/sharedStrings.xml")).findall("m:si", ns):
        shared.append("".join(t.text or "" for t in si.iter("{%s}t" % ns["m"])))
for name in sorted(n for n in z.namelist() if re.match(r"xl/worksheets/sheet\d+\.xml$", n)):
    for c in ET.fromstring(z.read(name)).iter("{%s}c" % ns["m"]):
        v = c.find("m:v", ns)
        text = c.find("m:is/m:t", ns)
        value = shared[int(v.text)] if c.get("t") == "s" and v is not None else (
            v.text if v is not None else (text.text if text is not None else ""))
        print(name, c.get("r"), value)
PY
}
cells "$OUT/linux.xlsx" >"$OUT/linux.cells"
cells "$OUT/windows.xlsx" >"$OUT/windows.cells"

status=0
for kind in txt cells; do
  if cmp -s "$OUT/linux.$kind" "$OUT/windows.$kind"; then
    echo "equal: $kind ($(wc -l <"$OUT/linux.$kind") lines)"
  else
    echo "DIFFERENT: $kind"; diff "$OUT/linux.$kind" "$OUT/windows.$kind" | head -20; status=1
  fi
done
exit "$status"
