#!/usr/bin/env bash
# The README's demo command in a real terminal: each picture's caption, a key
# for the next, and the last screen kept after DAXIM ends until a key.
set -euo pipefail
bin=$1
data=$2
source "$(dirname "$0")/../../../testing/e2e_lib.sh"
# A key typed while a picture is drawn is flushed before the key wait, as the
# program empties the buffer first: press again until the next caption shows.
next() {
  for ((n = 0; n < 10; n++)); do
    keys Space
    for ((i = 0; i < 20; i++)); do
      if screen | grep -qF -- "$1"; then return 0; fi
      sleep 0.05
    done
  done
  wait_for "$1" 1
}
e2e_start "$bin/qev --frontend=terminal --data-copy $data --run DAXIM.EXE -- /k 'DATA\\GR\\*.bmp'"
wait_for 'data\gr\farm16.bmp (640*400/16)'
absent 'farm2.bmp'
next 'data\gr\farm2.bmp (640*400/2)'
next 'data\gr\farm256.bmp (640*400/256)'
next 'data\gr\tall.bmp (200*800/16)'
next 'data\gr\wide.bmp (1000*300/256)'
sleep 2                           # the last picture drawn and waiting
keys Space
sleep 0.5                         # DAXIM has ended; its last screen stays
wait_for 'data\gr\wide.bmp (1000*300/256)'
absent "EXITED"
keys Space
wait_for "EXITED 0"
echo "ok"
