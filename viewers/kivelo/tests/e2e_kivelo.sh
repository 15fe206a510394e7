#!/usr/bin/env bash
# The README's demo command in a real terminal: the file's lines on the text
# screen, the picture as cell colours, and the end wait ended by a key.
set -euo pipefail
bin=$1
data=$2
source "$(dirname "$0")/../../../testing/e2e_lib.sh"
e2e_start "$bin/qev --frontend=terminal --data-copy $data --run KIVELO.EXE -- 'DATA\\GR\\FARM.JPG'"
wait_for 'ファイル名 = DATA\GR\FARM.JPG'
wait_for '画像サイズ = 640 X 400'
wait_for 'アナログパレットを最適化します。'
# The picture: cells in colours other than black.
for ((i = 0; i < 100; i++)); do
  if T capture-pane -p -e -t e2e | grep -qE $'\e\\[[0-9;]*4[1-7]m|\e\\[[0-9;]*48;'; then break; fi
  sleep 0.05
done
T capture-pane -p -e -t e2e | grep -qE $'\e\\[[0-9;]*4[1-7]m|\e\\[[0-9;]*48;' || { echo "FAILED: no picture"; screen; exit 1; }
# Keys typed while the picture is drawn are flushed before the end wait:
# press until the program has ended and then the session with it.
for ((n = 0; n < 20; n++)); do
  keys Space
  sleep 0.3
  if screen | grep -qF "EXITED"; then break; fi
done
wait_for "EXITED 0"
echo "ok"
