#!/usr/bin/env bash
# The trend charts through the launcher, headless, on a copy of the demo farm:
# each build from the table to the graph and back to the chart menu, which a
# stand-in plays (it shows the code it was handed); without it the session
# ends at the outside menu. The README's commands: the table, the graph as a
# picture, the print decoded to pages.
#   e2e_trends.sh BINDIR DEMODATA
set -euo pipefail
bin=$(cd "$1" && pwd)
data=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAILED: $*"; exit 1; }

mkdir "$work/bin"
for f in ZOVI1 ZOVI1B RIZID.FON; do ln -s "$bin/$f" "$work/bin/$f"; done
ln -s "$bin/ZOVIMENU" "$work/bin/ZOVI"

# Return to the graph, Return back: the menu gets the code as it arrived.
printf 'wait 200\nenter\nwait 500\nenter\nwait 200\n' >"$work/graph.txt"
for prog in ZOVI1 ZOVI1B; do
  for code in 3 106 9 112; do
    status=0
    "$bin/qev" --frontend=headless --bin "$work/bin" --expose ZOVI --data-copy "$data" --run "$prog" \
      --chart "$code" --script "$work/graph.txt" --dump "$work/menu.txt" 2>"$work/err.txt" || status=$?
    [ "$status" -eq 0 ] || fail "$prog --chart $code ended with $status: $(cat "$work/err.txt")"
    grep -q "^CHART=$code *\$" "$work/menu.txt" || fail "$prog --chart $code handed back: $(head -1 "$work/menu.txt")"
  done
done
status=0
"$bin/qev" --frontend=headless --data-copy "$data" --run ZOVI1 --chart 6 --script "$work/graph.txt" 2>/dev/null ||
  status=$?
[ "$status" -eq 0 ] || fail "the outside chart menu did not end the session normally ($status)"

# The table of the README command, then its graph as a picture.
printf 'wait 200\n' >"$work/table.txt"
status=0
"$bin/qev" --frontend=headless --data-copy "$data" --run ZOVI1 --chart 3 --script "$work/table.txt" \
  --dump "$work/table.screen" 2>/dev/null || status=$?
[ "$status" -eq 2 ] || fail "the table did not wait for a key ($status)"
grep -q "貸借推移構成表" "$work/table.screen" || fail "no table title"
grep -q "借 方 計" "$work/table.screen" || fail "no left total"
printf 'wait 200\nenter\nwait 500\n' >"$work/picture.txt"
"$bin/qev" --frontend=headless --data-copy "$data" --run ZOVI1 --chart 3 --script "$work/picture.txt" \
  --dump-png "$work/graph.png" 2>/dev/null || true
[ -s "$work/graph.png" ] || fail "no picture of the graph"

# f·10 on the table prints it; the job decodes to a page picture.
printf 'wait 200\nf10\nwait 100\nenter\nwait 300\nenter\nwait 200\n' >"$work/print.txt"
"$bin/qev" --frontend=headless --data-copy "$data" --run ZOVI1 --chart 9 --script "$work/print.txt" \
  --print-dir "$work/print" 2>/dev/null || true
[ -f "$work/print/JOB0001.PRN" ] || fail "f·10 printed nothing"
"$bin/prdecode" --out "$work/pages" "$work/print/JOB0001.PRN" >/dev/null 2>"$work/notes.txt" ||
  fail "prdecode: $(cat "$work/notes.txt")"
[ -s "$work/pages/JOB0001-p1.png" ] || fail "the job decodes to no page"
echo "trends e2e: ok"
