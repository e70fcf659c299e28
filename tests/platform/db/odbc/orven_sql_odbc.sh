#!/usr/bin/env bash
# orven-sql --odbc prints the rows of a plain SQL statement: a SQLite file
# reached through SQLite's ODBC driver, named by its library's path so the
# machine's ODBC configuration plays no part.
#   orven_sql_odbc.sh ORVEN-SQL SQLITE-ODBC-LIBRARY
set -euo pipefail
orven_sql=$1
driver=$2
[ -f "$driver" ] || { echo "SQLite's ODBC driver not found at '$driver'" >&2; exit 1; }
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
export ORVEN_SETTINGS="$dir/orven.ini"
unset ORVEN_DATABASE_PASSWORD ORVEN_DATABASE_USER_NAME
db="$dir/plant.db"
"$orven_sql" --odbc "DRIVER=$driver;Database=$db" \
  "CREATE TABLE CAIXA (ID BIGINT, PRODUTO VARCHAR(40), PESO DOUBLE, PRODUCAO TIMESTAMP)"
"$orven_sql" --odbc "DRIVER=$driver;Database=$db" \
  "INSERT INTO CAIXA VALUES (9007199254740993, 'Picanha', 12.5, '2024-02-29 13:45:10'),
                            (2, 'Fraldinha', NULL, NULL)"
out=$("$orven_sql" --odbc "DRIVER=$driver;Database=$db" --param MIN=s:A \
  "SELECT ID, PRODUTO, PESO, PRODUCAO FROM CAIXA WHERE PRODUTO > :MIN ORDER BY ID DESC")
expected=$(printf 'ID\tPRODUTO\tPESO\tPRODUCAO\n9007199254740993\tPicanha\t12.5\t29/02/2024 13:45:10\n2\tFraldinha\t\t')
if [ "$out" != "$expected" ]; then
  echo "unexpected output:"; printf '%s\n' "$out"; echo "expected:"; printf '%s\n' "$expected"
  exit 1
fi
# An error says what the driver said and fails the command.
if err=$("$orven_sql" --odbc "DRIVER=$driver;Database=$db" "SELECT * FROM NAO_EXISTE" 2>&1); then
  echo "no error for a missing table"; exit 1
fi
case "$err" in *"no such table: NAO_EXISTE"*) ;; *) echo "unexpected error: $err"; exit 1;; esac
