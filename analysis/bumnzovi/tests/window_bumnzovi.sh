#!/usr/bin/env bash
# BUMNZOVI in the window (SDL's dummy driver) on the demo farm: the labour
# message over the main screen, as a headless run of the same command leaves it.
set -euo pipefail
bin=$1
data=$2
source "$(dirname "$0")/../../../testing/window_check.sh"
window_like_headless "$bin" 3 --data-copy "$data" --run BUMNZOVI.EXE
echo "ok"
