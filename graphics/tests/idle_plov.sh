#!/usr/bin/env bash
# Thirty seconds of machine time without a key in the picture changer bring
# the real cat-letters saver NURBAL, a child program: the screen a headless
# run shows then is not the picture list it shows before.
set -euo pipefail
bin=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
run() {  # run NAME WAIT: a fresh session, its screen WAIT ms after the first key as NAME.png
  mkdir -p "$work/$1"
  # The key answers the message of the GR tree made at the first start.
  printf 'wait 2000\nkey x\nwait %s\nsnap %s\nwait 100\n' "$2" "$work/$1.png" > "$work/$1.script"
  local status=0
  "$bin/qev" --frontend=headless --root "$work/$1" --run PLOV.EXE --script "$work/$1.script" || status=$?
  [ "$status" = 2 ] || { echo "FAILED: the $1 session ended with status $status"; exit 1; }
}
run list 3000
run saver 33000
[ -s "$work/list.png" ] && [ -s "$work/saver.png" ] || { echo "FAILED: no PNG"; exit 1; }
[ -d "$work/saver/QEV/GR/NURBAL" ] || { echo "FAILED: no saver folder"; exit 1; }
if cmp -s "$work/list.png" "$work/saver.png"; then echo "FAILED: the saver never came"; exit 1; fi
echo "ok"
