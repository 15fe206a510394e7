#!/usr/bin/env bash
# The README command in a real terminal: the demo farm's balance-sheet trend
# as a table, scrolled, then the graph and back to the chart menu, which
# ends the session.
set -euo pipefail
bin=$1
data=$2
source "$(dirname "$0")/../../../testing/e2e_lib.sh"
e2e_start "$bin/qev --frontend=terminal --data-copy $data --run ZOVI1 --chart 3"
wait_for "貸借推移構成表"
wait_for "借 方 計"
wait_for "<リターン=グラフ>"
keys Right
keys Left
keys Enter
wait_gone "借 方 計"
keys Enter
wait_for "EXITED 0"
echo "ok"
