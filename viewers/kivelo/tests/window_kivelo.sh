#!/usr/bin/env bash
# The README's demo command in the window (SDL's dummy driver), with -i0 so
# that the picture stays once KIVELO has drawn it: the window shows what a
# headless run of the same command leaves.
set -euo pipefail
bin=$1
data=$2
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
args=(--data-copy "$data" --run KIVELO.EXE -- -i0 'DATA\GR\FARM.JPG')
status=0
timeout -s TERM 5 "$bin/qev" --frontend=window --scale=1 --dump-png "$out/window.png" "${args[@]}" || status=$?
[ "$status" = 124 ] || { echo "FAILED: the session ended with the program (status $status)"; exit 1; }
"$bin/qev" --frontend=headless --dump-png "$out/headless.png" "${args[@]}"
cmp "$out/window.png" "$out/headless.png" || { echo "FAILED: the window showed another picture"; exit 1; }
echo "ok"
