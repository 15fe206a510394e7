#!/usr/bin/env bash
# CHARTDEMO through the launcher, headless: every sample once with Return,
# back to the first, Esc; the picture of the pie, and the charts in the
# built-in font when RIZID.FON is missing.
#   chartdemo_e2e.sh BINDIR
set -euo pipefail
bin=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAILED: $*"; exit 1; }

# Eight samples: seven Returns reach the last, one more the first again.
{ echo "wait 200"; for _ in 1 2 3 4 5 6 7 8; do echo enter; echo "wait 100"; done; echo esc; } >"$work/all.txt"
status=0
"$bin/qev" --frontend=headless --expose CHARTDEMO --run CHARTDEMO.EXE --root "$work/root" \
  --script "$work/all.txt" --dump "$work/all.screen" || status=$?
[ "$status" -eq 0 ] || fail "CHARTDEMO ended with $status"
grep -q "1/8  Return" "$work/all.screen" || fail "the first sample is not back after the last"

# The pie (sample 6) kept as a picture.
{ echo "wait 200"; for _ in 1 2 3 4 5; do echo enter; echo "wait 100"; done; } >"$work/pie.txt"
status=0
"$bin/qev" --frontend=headless --expose CHARTDEMO --run CHARTDEMO.EXE --root "$work/root2" \
  --script "$work/pie.txt" --dump-png "$work/pie.png" --dump "$work/pie.screen" || status=$?
[ "$status" -eq 2 ] || fail "CHARTDEMO ended with $status, not waiting on the pie"
[ -s "$work/pie.png" ] || fail "no picture"
grep -q "6/8  Return" "$work/pie.screen" || fail "the pie is not the sixth sample"

# Without the font file: the box, then the charts in the built-in font.
mkdir "$work/bin2"
ln -s "$bin/CHARTDEMO" "$work/bin2/CHARTDEMO"
printf 'wait 200\nenter\nwait 200\n' >"$work/missing.txt"
status=0
"$bin/qev" --frontend=headless --bin "$work/bin2" --expose CHARTDEMO --run CHARTDEMO.EXE --root "$work/root3" \
  --script "$work/missing.txt" --dump "$work/missing.screen" || status=$?
[ "$status" -eq 2 ] || fail "CHARTDEMO without RIZID.FON ended with $status"
grep -q "1/8  Return" "$work/missing.screen" || fail "no chart after the missing-file box"
echo "chartdemo e2e: ok"
