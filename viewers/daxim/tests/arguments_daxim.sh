#!/usr/bin/env bash
# Program arguments reach DAXIM in Shift-JIS from the locale's character set
# (UTF-8 when it names none); one with a character Shift-JIS lacks is refused.
set -euo pipefail
bin=$1
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
run() { "$bin/qev" --frontend=headless --root "$out/c" --run DAXIM.EXE --dump "$out/screen.txt" -- "$@"; }
for lang in C C.UTF-8; do
  LC_ALL=$lang run '農家\写真.bmp' >/dev/null
  grep -qF '農家\写真.bmp - not found' "$out/screen.txt" || { echo "FAILED ($lang):"; cat "$out/screen.txt"; exit 1; }
done
status=0
LC_ALL=C.UTF-8 run 'x😀.bmp' 2>"$out/err.txt" || status=$?
[ "$status" = 3 ] || { echo "FAILED: status $status for a character without a Shift-JIS form"; exit 1; }
grep -q "program argument 1" "$out/err.txt" || { echo "FAILED: no message"; cat "$out/err.txt"; exit 1; }
echo "ok"
