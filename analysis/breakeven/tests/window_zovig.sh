#!/usr/bin/env bash
# ZOVIG in the window (SDL's dummy driver) on the demo farm: the menu bar over
# the graphics screen, as a headless run of the same command leaves it.
set -euo pipefail
bin=$1
data=$2
source "$(dirname "$0")/../../../testing/window_check.sh"
window_like_headless "$bin" 3 --data-copy "$data" --run ZOVIG.EXE
echo "ok"
