#!/usr/bin/env bash
# Drives orven-host in a real X server (Xvfb) with xdotool as a person
# would, and checks after each step, with a screenshot and what the host
# says is on the screen (--state-file), that the expected window, text or
# file is there:
#
#   company code typed and Tab; F3 in the line field and a row of the lookup
#   double-clicked; "Analítico"; Visualiza; next page; the preview's export
#   to xlsx; the preview closed; Escape in the form (the host ends); the
#   host started again and the last filters restored in one click; the
#   host in language 2, its panel and a lookup in Spanish.
#
# Every wait is on a window or a text appearing, bounded in time; a step
# that fails prints what was on the screen and ends the script with 1.
# Screenshots go to build/gui-check/. Needs the programs built (build/bin)
# and Xvfb, xdotool and ImageMagick's import (scripts/setup.sh installs them).
set -euo pipefail
cd "$(dirname "$0")/.."

BIN=$PWD/build/bin
SHOTS=$PWD/build/gui-check
WORK=$(mktemp -d)
STATE=$WORK/state
XVFB_PID=""
HOST_PID=""
mkdir -p "$SHOTS"
rm -f "$SHOTS"/*.png

cleanup() {
    [ -n "$HOST_PID" ] && kill "$HOST_PID" 2>/dev/null || true
    [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$WORK"
}
trap cleanup EXIT

fail() {
    echo "gui-check: FAILED: $*" >&2
    echo "--- on the screen:" >&2
    grep -E '^(active|window)=' "$STATE" >&2 2>/dev/null || true
    if [ -s "$WORK/host.log" ]; then
        echo "--- the host said:" >&2
        tail -n 40 "$WORK/host.log" >&2
    fi
    import -window root "$SHOTS/failed.png" 2>/dev/null || true
    exit 1
}

# The user's preferences (last filters, printer) stay in the work folder.
export ORVEN_SETTINGS=$WORK/orven.ini
export QT_QPA_PLATFORM=xcb
export LANG=C.UTF-8

# ---- helpers ----------------------------------------------------------------

# Waits until the host's state has the exact line, up to $2 seconds (20).
wait_line() {
    local line=$1 limit=${2:-20} i=0
    while ! grep -Fxq -- "$line" "$STATE" 2>/dev/null; do
        i=$((i + 1))
        [ "$i" -gt $((limit * 10)) ] && fail "waited ${limit}s for '$line'"
        sleep 0.1
    done
}
# Waits until the state no longer has the line.
wait_no_line() {
    local line=$1 limit=${2:-20} i=0
    while grep -Fxq -- "$line" "$STATE" 2>/dev/null; do
        i=$((i + 1))
        [ "$i" -gt $((limit * 10)) ] && fail "waited ${limit}s for '$line' to go"
        sleep 0.1
    done
}
value() { grep -m1 "^$1=" "$STATE" | cut -d= -f2-; }
# A freshly written state (the host writes it four times a second).
settle() { sleep 0.6; }

# The X window of a title, given the focus as a click on it would.
focus_window() {
    local id="" i=0
    while [ -z "$id" ]; do
        id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | tail -1 || true)
        i=$((i + 1))
        [ "$i" -gt 200 ] && fail "no window '$1'"
        [ -z "$id" ] && sleep 0.1
    done
    xdotool windowfocus --sync "$id" 2>/dev/null || xdotool windowfocus "$id"
    wait_line "active=$1"
}

# Clicks the middle of a named control (or a point inside it: $2 $3 from
# its top left; $4 clicks, 2 for a double click), as the mouse would.
click() {
    local g x y w h
    g=$(value "$1.geometry")
    [ -n "$g" ] || fail "no control $1 on the screen"
    IFS=, read -r x y w h <<< "$g"
    local px=$((x + ${2:-$((w / 2))})) py=$((y + ${3:-$((h / 2))}))
    xdotool mousemove --sync "$px" "$py" click --repeat "${4:-1}" --delay 100 1
}

shot() {
    settle
    import -window root "$SHOTS/$1.png" || fail "screenshot $1"
    [ -s "$SHOTS/$1.png" ] || fail "empty screenshot $1"
    echo "gui-check: $1"
}

TITLE="EST03 - Estoque Físico de Produto Acabado"

# start_host [WINDOW TITLE] [HOST ARGUMENTS...]: the host, until EST03 is
# shown and focused.
start_host() {
    local title="${1:-$TITLE}"
    shift || true
    # The last host's state would pass for this one's until it writes its own.
    rm -f "$STATE"
    "$BIN/orven-host" --db "$WORK/plant.db" --state-file "$STATE" "$@" \
        > "$WORK/host.log" 2>&1 &
    HOST_PID=$!
    wait_line "window=$title" 60
    focus_window "$title"
}

# The host, closed by the last key, has ended without an error.
host_ended() {
    for i in $(seq 1 100); do
        kill -0 "$HOST_PID" 2>/dev/null || break
        [ "$i" = 100 ] && fail "the host did not end after Escape"
        sleep 0.1
    done
    wait "$HOST_PID" || fail "the host ended with an error: $(cat "$WORK/host.log")"
    HOST_PID=""
}

# ---- the plant and the X server -----------------------------------------------

"$BIN/orven-devdb" create "$WORK/plant.db" --boxes 3000 --no-role > "$WORK/devdb.log" 2>&1 ||
    { cat "$WORK/devdb.log"; fail "could not create the plant"; }
# The company the host logs in with (1) and its name, and the first line in
# the lookup's order (the "<Todas>" row sorts first, then the names).
COMPANY_NAME=$("$BIN/orven-sql" --db "$WORK/plant.db" \
    "SELECT RAZAO_SOCIAL FROM ORVEN_FIS.EMPRESA WHERE CODIGO_EMPRESA = 1" | sed -n 2p)
read -r LINE_CODE LINE_NAME < <("$BIN/orven-sql" --db "$WORK/plant.db" \
    "SELECT CODIGO_LINHA, DESCRICAO FROM ORVEN_VEN.LINHA ORDER BY DESCRICAO" | sed -n 2p | tr '\t' ' ')
[ -n "$COMPANY_NAME" ] && [ -n "$LINE_CODE" ] || fail "the plant has no company 1 or no line"

for n in $(seq 91 120); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || { DISPLAY_NUMBER=$n; break; }
done
# -noreset: by default the server resets when its last client leaves, and
# the host started next, after the last one has ended, would find no
# display while it does.
Xvfb ":$DISPLAY_NUMBER" -screen 0 1280x1024x24 -nolisten tcp -noreset > "$WORK/xvfb.log" 2>&1 &
XVFB_PID=$!
export DISPLAY=":$DISPLAY_NUMBER"
for i in $(seq 1 100); do
    xdotool getdisplaygeometry > /dev/null 2>&1 && break
    [ "$i" = 100 ] && fail "the X server did not start"
    sleep 0.1
done

# ---- the steps -------------------------------------------------------------------

start_host
shot 01-panel

# A code typed and Tab: the company is described on leaving the field.
click edt_empresa
xdotool key --clearmodifiers ctrl+a
xdotool type --delay 50 "1"
xdotool key Tab
wait_line "Label4=$COMPANY_NAME"
shot 02-company-typed

# F3 in the line field, the first line double-clicked in the lookup.
click edLinha
xdotool key F3
wait_line "window=Pesquisa " 20
focus_window "Pesquisa "
settle
shot 03-line-lookup
# Rows of 18 pixels in the list: the second row is the first line.
click DBGrid1 40 $((18 + 9)) 2
wait_no_line "window=Pesquisa "
wait_line "edLinha=$LINE_CODE"
wait_line "lblLinha=$LINE_NAME"
shot 04-line-chosen

# Detail mode, then Visualiza: the preview on its first page.
click rgTipoRelatorio_0 8
wait_line "rgTipoRelatorio_0.checked=1"
click B_Visualiza
wait_line "window=Visualização" 60
focus_window "Visualização"
for i in $(seq 1 600); do
    value L_Status | grep -q '^Página 1 de [0-9]' && break
    [ "$i" = 600 ] && fail "the preview showed no first page"
    sleep 0.1
done
shot 05-preview
PAGES=$(value L_Status | sed -n 's/^Página 1 de \([0-9]*\).*/\1/p')
[ "${PAGES:-0}" -ge 2 ] || fail "the detail report has fewer than 2 pages ($PAGES)"

# Next page.
click SpeedButton5
wait_line "NumEdit1=2"
wait_line "L_Status=Página 2 de $PAGES"
shot 06-page-2

# The preview's export to xlsx; "no" to opening it.
click B_Exportar
wait_line "window=Exportar"
focus_window "Exportar"
click caminho
xdotool type --delay 20 "$WORK/estoque.xlsx"
click B_Localiza
wait_line "window=.:: Processo Concluído ::." 60
focus_window ".:: Processo Concluído ::."
shot 07-exported
xdotool key Escape
wait_no_line "window=.:: Processo Concluído ::."
[ -s "$WORK/estoque.xlsx" ] || fail "no workbook written"
# Read whole before grep: grep -q leaves at the first match, and unzip,
# which writes line by line, would die of SIGPIPE and fail the pipe.
ENTRIES=$(unzip -l "$WORK/estoque.xlsx") || fail "the workbook is not a zip file"
grep -q 'xl/worksheets/sheet2.xml' <<< "$ENTRIES" ||
    fail "the workbook has no second sheet (the box lists)"
SHEETS=$(unzip -p "$WORK/estoque.xlsx" xl/workbook.xml) || fail "the workbook has no xl/workbook.xml"
grep -q 'name="Caixas"' <<< "$SHEETS" ||
    fail "the second sheet is not \"Caixas\""
focus_window "Exportar"
xdotool key Escape
wait_no_line "window=Exportar"

# The preview closed, then Escape in the form: the host ends.
focus_window "Visualização"
xdotool key Escape
wait_no_line "window=Visualização"
focus_window "$TITLE"
shot 08-back-in-the-form
xdotool key Escape
host_ended
grep -q 'ultimos' "$WORK"/users/*.ini || fail "no last filters were kept"

# The host again: the form opens with its defaults and offers the filters.
start_host
wait_line "B_Restaura=&Restaura"
wait_line "edLinha=0"
shot 09-reopened
click B_Restaura
wait_line "edLinha=$LINE_CODE"
wait_line "lblLinha=$LINE_NAME"
wait_line "Label4=$COMPANY_NAME"
wait_line "rgTipoRelatorio_0.checked=1"
wait_no_line "B_Restaura=&Restaura"
shot 10-restored
xdotool key Escape
host_ended
# Language 2: the panel, its tool bar and a lookup in Spanish.
TITLE_ES="EST03 - Stock Físico de Producto Terminado"
start_host "$TITLE_ES" --language 2
wait_line "B_Visualiza=&Ver"
wait_line "lblLinhaProduto=Línea de Producto"
click edLinha
xdotool key F3
wait_line "window=Búsqueda " 20
focus_window "Búsqueda "
wait_line "B_Cancela=&Cancelar"
shot 11-lookup-spanish
xdotool key Escape
wait_no_line "window=Búsqueda "
focus_window "$TITLE_ES"
xdotool key Escape
host_ended
echo "gui-check: passed (screenshots in $SHOTS)"
