#!/usr/bin/env bash
# A picture in the window (SDL's dummy driver): the session keeps DAXIM's last
# screen after the program has ended, until it is ended itself; the picture it
# shows is the one a headless run of the same command leaves.
set -euo pipefail
bin=$1
data=$2
source "$(dirname "$0")/../../../testing/window_check.sh"
window_like_headless "$bin" 3 --data-copy "$data" --run DAXIM.EXE -- /t 'DATA\GR\FARM16.BMP'
echo "ok"
