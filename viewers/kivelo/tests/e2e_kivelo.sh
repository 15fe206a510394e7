#!/usr/bin/env bash
# The README's demo command in a real terminal: the file's lines on the text
# screen while the picture is drawn, and the end wait ended by a key. (The
# picture's cell colours are the terminal front end's to show.)
set -euo pipefail
bin=$1
data=$2
source "$(dirname "$0")/../../../testing/e2e_lib.sh"
e2e_start "$bin/qev --frontend=terminal --data-copy $data --run KIVELO.EXE -- 'DATA\\GR\\FARM.JPG'"
wait_for 'ファイル名 = DATA\GR\FARM.JPG'
wait_for '画像サイズ = 640 X 400'
wait_for 'アナログパレットを最適化します。'
# Keys typed while the picture is drawn are flushed before the end wait:
# press until the program has ended and then the session with it.
for ((n = 0; n < 20; n++)); do
  keys Space
  sleep 0.3
  if screen | grep -qF "EXITED"; then break; fi
done
wait_for "EXITED 0"
echo "ok"
