#!/usr/bin/env bash
# A picture in the window (SDL's dummy driver): the session keeps DAXIM's last
# screen after the program has ended, until it is ended itself; the picture it
# shows is the one a headless run of the same command leaves.
set -euo pipefail
bin=$1
data=$2
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
args=(--data-copy "$data" --run DAXIM.EXE -- /t 'DATA\GR\FARM16.BMP')
status=0
timeout -s TERM 3 "$bin/qev" --frontend=window --scale=1 --dump-png "$out/window.png" "${args[@]}" || status=$?
[ "$status" = 124 ] || { echo "FAILED: the session ended with the program (status $status)"; exit 1; }
"$bin/qev" --frontend=headless --dump-png "$out/headless.png" "${args[@]}"
cmp "$out/window.png" "$out/headless.png" || { echo "FAILED: the window showed another picture"; exit 1; }
echo "ok"
