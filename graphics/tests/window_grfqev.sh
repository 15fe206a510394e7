#!/usr/bin/env bash
# The graphics launcher in the window (SDL's dummy driver) shows what a
# headless run of the same start shows, and a headless run writes that screen
# as a PNG.
set -euo pipefail
bin=$1
pictures=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/w" "$work/h"
status=0
timeout -s TERM 6 "$bin/qev" --frontend=window --scale=1 --root "$work/w" --drive "A=$pictures" --run GRFQEV.EXE \
  --dump-png "$work/window.png" || status=$?
[ "$status" = 124 ] || { echo "FAILED: the window session ended by itself (status $status)"; exit 1; }
echo "wait 1000" > "$work/script"
status=0
"$bin/qev" --frontend=headless --root "$work/h" --drive "A=$pictures" --run GRFQEV.EXE --script "$work/script" \
  --dump-png "$work/headless.png" || status=$?
[ "$status" = 2 ] || { echo "FAILED: the headless session ended with status $status"; exit 1; }
[ -s "$work/headless.png" ] || { echo "FAILED: no PNG"; exit 1; }
cmp "$work/window.png" "$work/headless.png" || { echo "FAILED: the window showed another picture"; exit 1; }
echo "ok"
