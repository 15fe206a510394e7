#!/usr/bin/env bash
# The README's demo command in a real terminal: the cats show as coloured
# cells that move, and a key ends the saver with its banner.
set -euo pipefail
bin=$1
source "$(dirname "$0")/../../testing/e2e_lib.sh"
# Cells in a background colour of the graphics screen.
cells() { T capture-pane -p -e -t e2e | grep -o '48;5;[0-9]*m' | wc -l; }
e2e_start "$bin/qev --frontend=terminal --run NURBAL.EXE -- コーヒータイム"
# Coloured cells come, and the picture changes while they walk.
for ((i = 0; i < 200; i++)); do
  [ "$(cells)" -gt 5 ] && break
  sleep 0.05
done
[ "$(cells)" -gt 5 ] || { echo "FAILED: no coloured cells"; screen; exit 1; }
first=$(T capture-pane -p -e -t e2e)
moved=0
for ((i = 0; i < 60; i++)); do
  sleep 0.05
  [ "$(T capture-pane -p -e -t e2e)" != "$first" ] && { moved=1; break; }
done
[ "$moved" = 1 ] || { echo "FAILED: the cells never moved"; exit 1; }
absent "ポロテカ"
keys z
wait_for "ポロテカ ver 1.0"
# The last screen waits for a key; a key typed while NURBAL is still on its
# way out is NURBAL's, so press again until the session has ended.
for ((i = 0; i < 40; i++)); do
  keys Space
  screen | grep -qF "EXITED" && break
  sleep 0.5
done
wait_for "EXITED 0"
echo "ok"
