#!/usr/bin/env bash
# NURBAL in the window (SDL's dummy driver): a run without a text ends at
# once, and the session keeps its banner and usage on the screen until it
# is ended itself, the picture a headless run of the same command leaves.
set -euo pipefail
bin=$1
source "$(dirname "$0")/../../testing/window_check.sh"
window_like_headless "$bin" 3 --run NURBAL.EXE
echo "ok"
