#!/bin/bash
# Benchmark: every breakdown's detail run ("Analítico") as a user gets it,
# through orven-report into a CSV, an xlsx workbook and a PDF file, over a
# plant database: seconds, peak memory (largest resident set) and the ratio
# to the raw scan of the stock position measured in the same run. Prints
# figures; checks nothing.
#
#   bash bench/detail_formats.sh PLANT.db [BUILD-DIR] [--quebras 0,1,...] [--formatos csv,xlsx,pdf]
#
# The plant is a development database (orven-devdb create); BUILD-DIR holds
# orven-report and orven_oracle_ext (default: build-rel).
set -euo pipefail

plant=${1:?usage: detail_formats.sh PLANT.db [BUILD-DIR] [--quebras LIST] [--formatos LIST]}
shift
bin=build-rel/bin
if [[ $# -gt 0 && $1 != --* ]]; then
    bin=$1/bin
    shift
fi
quebras=$(seq -s, 0 15)
formatos=csv,xlsx,pdf
while [[ $# -gt 0 ]]; do
    case $1 in
    --quebras) quebras=$2; shift 2 ;;
    --formatos) formatos=$2; shift 2 ;;
    *) echo "unknown option $1" >&2; exit 1 ;;
    esac
done

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
# A settings file of its own: no role password for a plant made --no-role.
printf '[database]\n' >"$out/settings.ini"
export ORVEN_SETTINGS=$out/settings.ini

# The raw scan in the sqlite3 shell, with its defaults (the file read
# through SQLite's cache, as the engine reads it) or, for reference, with
# the file mapped (scan 1073741824); the best of three.
scan() {
    local best=
    for _ in 1 2 3; do
        local s
        s=$(sqlite3 -readonly "$plant" <<SQL | awk '/^Run Time/ {t = $4} END {print t}'
.timer on
PRAGMA mmap_size = ${1:-0};
SELECT SUM(ID_LOTE_ABATE), SUM(PESO) FROM "ORVEN.V_POSICAO_ETIQUETA";
SQL
        )
        if [[ -z $best ]] || awk -v a="$s" -v b="$best" 'BEGIN {exit !(a < b)}'; then best=$s; fi
    done
    echo "$best"
}
scan >/dev/null # warms the page cache
varredura=$(scan)
echo "plant $plant; raw scan of the stock position: $varredura s (the file mapped: $(scan 1073741824) s)"
printf '%-4s %-5s %9s %9s %8s\n' brk fmt seconds 'peak MiB' 'x scan'
IFS=, read -ra lista <<<"$quebras"
IFS=, read -ra tipos <<<"$formatos"
for q in "${lista[@]}"; do
    extra=()
    # The slaughter classification reads the quartered carcasses only.
    [[ $q == 11 ]] && extra=(--classes tendal)
    for f in "${tipos[@]}"; do
        alvo=$out/report.$f
        [[ $f == csv ]] && alvo=/dev/null
        if /usr/bin/time -o "$out/time" -f '%e %M' "$bin/orven-report" --db "$plant" --quebra "$q" \
            --analitico "${extra[@]}" "--$f" "$alvo" --agora '15/12/2026 12:00' >/dev/null 2>"$out/err"; then
            read -r s kb <"$out/time"
            awk -v q="$q" -v f="$f" -v s="$s" -v kb="$kb" -v v="$varredura" \
                'BEGIN {printf "%-4s %-5s %9.2f %9.0f %8.1f\n", q, f, s, kb / 1024, s / v}'
        else
            printf '%-4s %-5s failed: %s\n' "$q" "$f" "$(tail -1 "$out/err")"
        fi
        rm -f "$out/report.$f"
    done
done
