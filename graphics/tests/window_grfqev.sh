#!/usr/bin/env bash
# The graphics launcher in the window (SDL's dummy driver) shows what a
# headless run of the same start shows, and writes that screen as a PNG.
set -euo pipefail
bin=$1
pictures=$2
source "$(dirname "$0")/../../testing/window_check.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
window_like_headless "$bin" 5 --root "$work" --drive "A=$pictures" --run GRFQEV.EXE
echo "ok"
