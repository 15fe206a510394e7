#!/usr/bin/env bash
# The demo command in a real terminal: MELKA past its opening screen, the sign
# picked (GRPH+A, A), two entries marked, the cover printed (GRPH+S, S) and
# decoded into a page with the picture; then the year dialog and the quit
# item's hand-over to the main menu, which ends the session.
set -euo pipefail
bin=$1
data=$2
source "$(dirname "$0")/../../testing/e2e_lib.sh"
e2e_scratch
e2e_start "$bin/qev --frontend=terminal --data-copy $data --print-dir $out/print --run MELKA.EXE"
wait_for "Hit any key"
keys x
wait_for "No 1 ［  ］ 総勘定元帳"

keys M-a; sleep 0.2; keys a       # A-A: the sign's list
wait_for "１２支"
keys Down Enter                   # 丑 ウシ
wait_gone "１２支"
keys Enter Down Enter             # entries 1 and 3
wait_for "No 3 ［☆"             # ☆ is of ambiguous width: a cell and a blank here

keys M-s; sleep 0.2; keys s       # S-S: the cover, done once the page is ejected
for ((i = 0; i < 100; i++)); do
  [ "$(tail -c 1 "$out"/print/JOB0001.PRN 2>/dev/null | od -An -tx1 | tr -d ' ')" = 0c ] && break
  sleep 0.1
done
wait_gone "印刷中"

keys M-a; sleep 0.2; keys d       # A-D: the year dialog
wait_for "会計年度入力"
keys Enter BSpace
keys -l "9"
keys Enter Enter
wait_gone "会計年度入力"

keys M-a; sleep 0.2; keys q       # A-Q: back to the main menu
wait_for "EXITED 0"

"$bin/prdecode" --out "$out/pages" "$out"/print/JOB0001.PRN >/dev/null
grep -q "［☆］総勘定元帳" "$out"/pages/JOB0001.txt
grep -q "［☆］売掛帳" "$out"/pages/JOB0001.txt
grep -q "［　］買掛帳" "$out"/pages/JOB0001.txt
grep -q "++++" "$out"/pages/JOB0001.txt   # the picture's bands
ls "$out"/pages/JOB0001-p1.png >/dev/null
echo "ok"
