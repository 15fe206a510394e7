#!/usr/bin/env bash
# The README's demo command in a real terminal: each picture's caption, a key
# for the next, and the last screen kept after DAXIM ends until a key.
set -euo pipefail
bin=$1
data=$2
source "$(dirname "$0")/../../../platform/frontend/tests/e2e_lib.sh"
e2e_start "$bin/qev --frontend=terminal --data-copy $data --run DAXIM.EXE -- /k 'DATA\\GR\\*.bmp'"
wait_for 'data\gr\farm16.bmp (640*400/16)'
absent 'farm2.bmp'
keys Space
wait_for 'data\gr\farm2.bmp (640*400/2)'
keys Space
wait_for 'data\gr\farm256.bmp (640*400/256)'
keys Space
wait_for 'data\gr\tall.bmp (200*800/16)'
keys Space
wait_for 'data\gr\wide.bmp (1000*300/256)'
keys Space
sleep 0.5                         # DAXIM has ended; its last screen stays
wait_for 'data\gr\wide.bmp (1000*300/256)'
absent "EXITED"
keys Space
wait_for "EXITED 0"
echo "ok"
