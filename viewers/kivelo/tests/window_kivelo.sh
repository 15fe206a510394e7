#!/usr/bin/env bash
# The README's demo command in the window, with -i0 so that the picture stays
# once KIVELO has drawn it: the window shows what a headless run leaves.
set -euo pipefail
bin=$1
data=$2
source "$(dirname "$0")/../../../testing/window_check.sh"
window_like_headless "$bin" 5 --data-copy "$data" --run KIVELO.EXE -- -i0 'DATA\GR\FARM.JPG'
echo "ok"
