#!/usr/bin/env bash
# SORVIN's first prompt in the window: what a headless run shows.
set -euo pipefail
bin=$1
data=$2
source "$(dirname "$0")/../../../testing/window_check.sh"
window_like_headless "$bin" 5 --data-copy "$data" --run SORVIN.EXE
echo "ok"
