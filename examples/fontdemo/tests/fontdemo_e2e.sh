#!/usr/bin/env bash
# FONTDEMO through the launcher, headless: the picture, its f·10 hard copy
# decoded to a page, and the box shown when RIZID.FON is missing.
#   fontdemo_e2e.sh BINDIR
set -euo pipefail
bin=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAILED: $*"; exit 1; }

# The fonts, f·10 with the left half chosen, then Esc.
printf 'wait 200\nf10\nwait 100\nenter\nwait 2000\nesc\n' >"$work/copy.txt"
status=0
"$bin/qev" --frontend=headless --expose FONTDEMO --run FONTDEMO.EXE --root "$work/root" --print-dir "$work/print" \
  --script "$work/copy.txt" --dump-png "$work/screen.png" --dump "$work/screen.txt" || status=$?
[ "$status" -eq 0 ] || fail "FONTDEMO ended with $status"
[ -s "$work/screen.png" ] || fail "no picture"
cmp -s "$bin/RIZID.FON" "$work/root/QEV/RIZID.FON" || fail "RIZID.FON was not copied into C:\\QEV"
grep -q "Esc" "$work/screen.txt" || fail "the key line is not on the text screen"
[ -f "$work/print/JOB0001.PRN" ] || fail "f·10 printed nothing"
# 80 bands of ESC "S0400" and 400 dot lines, and the set-up and closing bytes.
size=$(stat -c %s "$work/print/JOB0001.PRN")
[ "$size" -eq $((3 + 5 + 80 * (2 + 2 + 4 + 2 + 6 + 400) + 2 + 5 + 2 + 1 + 1)) ] || fail "the job has $size bytes"
"$bin/prdecode" --out "$work/decoded" "$work/print/JOB0001.PRN" >/dev/null 2>"$work/notes.txt" ||
  fail "prdecode: $(cat "$work/notes.txt")"
[ -s "$work/decoded/JOB0001-p1.png" ] || fail "the job decodes to no page"

# Without the font file: the box, then the kanji alone.
mkdir "$work/bin2"
ln -s "$bin/FONTDEMO" "$work/bin2/FONTDEMO"
printf 'wait 200\n' >"$work/missing.txt"
status=0
"$bin/qev" --frontend=headless --bin "$work/bin2" --expose FONTDEMO --run FONTDEMO.EXE --root "$work/root2" \
  --script "$work/missing.txt" --dump "$work/missing.txt.screen" || status=$?
[ "$status" -eq 2 ] || fail "FONTDEMO without RIZID.FON ended with $status, not waiting in its box"
grep -q "RIZID.FON　フォントファイルがありません" "$work/missing.txt.screen" || fail "no box for the missing file"
[ ! -e "$work/root2/QEV/RIZID.FON" ] || fail "a font file appeared"
echo "fontdemo e2e: ok"
