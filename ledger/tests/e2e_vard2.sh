#!/usr/bin/env bash
# The demo command in a real terminal: VARD2 on a copy of the demo farm,
# scrolled to its first empty row, an asset typed in and its figures seen.
set -euo pipefail
bin=$1
data=$2
source "$(dirname "$0")/../../testing/e2e_lib.sh"
e2e_start "$bin/qev --frontend=terminal --data-copy $data --run VARD2.EXE"
wait_for "償却資産台帳"
wait_for "堆肥舎"                 # the last asset stands in slot 5
wait_for "9071765"                # the ledger's closing balance

keys Down Down Down Down Down     # to slot 5, then one row further: an empty row
wait_for " 13"
keys Enter                        # the second number: nothing
wait_for "種類選択"
keys Down Down Enter              # the kind dialog: 機械
keys -l "耕運機"
keys Enter
wait_for "耕運機"
keys -l "500000"
keys Enter
keys -l "450000"
keys Enter
wait_for "元号選択"
keys Down Enter                   # 平成
keys 8 Enter                      # year
keys 4 Enter                      # month
keys Enter Enter Enter            # no disposal
keys 7 Enter                      # life
keys -l "100"
keys Enter                        # use share
# Fiscal year 8, nine months of 450 000 x 0.142.
wait_for "63900"
wait_for "47925   452075"
wait_for "平 8. 4 0.750 0.142"
wait_for "9523840"                # the closing balances, the new row included

raw 1d                            # Ctrl+]: the end key
wait_for "EXITED 0"
echo "ok"
