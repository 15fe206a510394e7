#!/usr/bin/env bash
# ZOVIG through the launcher, headless, as scripts/demo starts it: the demo
# session's BUNKITEN.MMM, a chart, its f·10 hard copy decoded to a page, and
# the end of the session through the main menu item; a session on other
# books gets no demo figures, and a file already in C:\QEV stays.
#   e2e_zovig.sh BINDIR DEMODATA DEMOPROGRAMDIR
set -euo pipefail
bin=$(cd "$1" && pwd)
data=$2
demofiles=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAILED: $*"; exit 1; }

# f·1, the first department with a plan of 300 000 yen, the chart, f·10 on the
# left half, Return, then "Q: 終  了".
printf 'wait 200\nf1\nenter\ntext 300000\nenter\nenter\nenter\nenter\nwait 300\nsnap %s\nf10\nenter\nwait 500\nenter\ngrph\nkey m\nkey q\n' \
  "$work/chart.png" >"$work/script.txt"
status=0
"$bin/qev" --frontend=headless --data-copy "$data" --run ZOVIG.EXE --root "$work/root" --print-dir "$work/print" \
  --script "$work/script.txt" --dump "$work/screen.txt" 2>"$work/stderr.txt" || status=$?
[ "$status" -eq 0 ] || fail "the demo session ended with $status: $(cat "$work/stderr.txt")"
cmp -s "$demofiles/BUNKITEN.MMM" "$work/root/QEV/BUNKITEN.MMM" || fail "the demo's BUNKITEN.MMM is not in C:\\QEV"
[ -s "$work/chart.png" ] || fail "no picture of the chart"
[ -f "$work/print/JOB0001.PRN" ] || fail "f·10 printed nothing"
size=$(stat -c %s "$work/print/JOB0001.PRN")
[ "$size" -eq $((3 + 5 + 80 * 416 + 11)) ] || fail "the hard copy has $size bytes"
"$bin/prdecode" --out "$work/decoded" "$work/print/JOB0001.PRN" >/dev/null 2>"$work/notes.txt" ||
  fail "prdecode: $(cat "$work/notes.txt")"
[ -s "$work/decoded/JOB0001-p1.png" ] || fail "the hard copy decodes to no page"

# "X: 損益分岐点分析" hands over to the outside break-even analysis: the end of
# the session.
printf 'wait 200\ngrph\nkey m\nkey x\n' >"$work/lumpa.txt"
status=0
"$bin/qev" --frontend=headless --data-copy "$data" --run ZOVIG.EXE --root "$work/root4" --script "$work/lumpa.txt" \
  2>/dev/null || status=$?
[ "$status" -eq 0 ] || fail "the hand-over to LUMPA.EXE ended the session with $status"

# Other books (a copy of the demo's in another place): no demo figures, and
# the chart run says so.
cp -r "$data" "$work/books"
printf 'wait 200\nf1\nwait 100\n' >"$work/missing.txt"
status=0
"$bin/qev" --frontend=headless --data-copy "$work/books" --run ZOVIG.EXE --root "$work/root2" \
  --script "$work/missing.txt" --dump "$work/missing.screen" 2>/dev/null || status=$?
[ "$status" -eq 2 ] || fail "ZOVIG on other books ended with $status, not waiting in its box"
[ ! -e "$work/root2/QEV/BUNKITEN.MMM" ] || fail "the demo figures went into a session on other books"
grep -q "損益分岐点のデータがありません" "$work/missing.screen" || fail "no box for the missing figures"

# A demo session on a root whose C:\QEV has figures of its own keeps them.
mkdir -p "$work/root3/QEV"
printf '"OWN",1,2,3\r\n' >"$work/root3/QEV/BUNKITEN.MMM"
"$bin/qev" --frontend=headless --data-copy "$data" --run ZOVIG.EXE --root "$work/root3" \
  --script "$work/missing.txt" 2>/dev/null || true
[ "$(cat "$work/root3/QEV/BUNKITEN.MMM")" = $'"OWN",1,2,3\r' ] || fail "a BUNKITEN.MMM already there was replaced"
echo "zovig e2e: ok"
