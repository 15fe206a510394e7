#!/usr/bin/env bash
# BUMNZOVI through the launcher, headless, on a copy of the demo farm: from
# the start (the labour message) through the fixed table to its chart, kept
# as a picture, with the f·10 hard copy and the table's print decoded; and
# the end through "Q 終 了", which hands over to the main menu (the session
# ends, status 0).
#   e2e_headless.sh BINDIR DATADIR
set -euo pipefail
bin=$(cd "$1" && pwd)
data=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAILED: $*"; exit 1; }

# The message, menu 1 item S, f·10 on the table ("yes" to the eject), Return
# to the chart, f·10 there (the left half).
cat >"$work/chart.txt" <<'SCRIPT'
wait 300
enter
wait 100
alt a
key s
wait 100
f10
wait 100
enter
wait 500
enter
wait 300
enter
wait 300
f10
wait 100
enter
wait 2000
SCRIPT
status=0
"$bin/qev" --frontend=headless --run BUMNZOVI.EXE --data-copy "$data" --root "$work/root" --print-dir "$work/print" \
  --script "$work/chart.txt" --dump-png "$work/chart.png" --dump "$work/chart.screen" || status=$?
[ "$status" -eq 2 ] || fail "BUMNZOVI ended with $status, not waiting on the chart"
[ -s "$work/chart.png" ] || fail "no picture"
grep -q "部門比較" "$work/chart.screen" && fail "the table is still on the text screen"
[ -f "$work/print/JOB0001.PRN" ] || fail "the table printed nothing"
[ -f "$work/print/JOB0002.PRN" ] || fail "the hard copy printed nothing"
"$bin/prdecode" --out "$work/pages" "$work"/print/JOB*.PRN >/dev/null 2>"$work/notes.txt" ||
  fail "prdecode: $(cat "$work/notes.txt")"
grep -q "主産物収入" "$work"/pages/JOB0001.txt || fail "the printed table has no 主産物収入"
grep -q "12,400,000" "$work"/pages/JOB0001.txt || fail "the printed table has no farm total"
[ -s "$work/pages/JOB0002-p1.png" ] || fail "the hard copy decodes to no page"

# Q 終 了: the main menu ends the session.
printf 'wait 300\nenter\nwait 100\nalt a\nkey q\nwait 500\n' >"$work/quit.txt"
status=0
"$bin/qev" --frontend=headless --run BUMNZOVI.EXE --data-copy "$data" --root "$work/root2" \
  --script "$work/quit.txt" || status=$?
[ "$status" -eq 0 ] || fail "Q 終 了 ended the session with $status"
echo "bumnzovi headless e2e: ok"
