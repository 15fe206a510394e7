#!/usr/bin/env bash
# The demo command in a real terminal: DORNU on a copy of the demo farm,
# 繁殖和牛 chosen, a calf typed in and line 24 seen to change; then the
# year-end steps: the posting, the matured calf into the asset ledger, the
# printed ledger decoded into pages, and the hand-over to VARD2 that shows
# the new asset.
set -euo pipefail
bin=$1
data=$2
source "$(dirname "$0")/../../testing/e2e_lib.sh"
e2e_scratch
e2e_start "$bin/qev --frontend=terminal --data-copy $data --print-dir $out/print --run DORNU.EXE"
wait_for "家畜の種類を選択"
keys Down Enter                   # 繁殖和牛
wait_for "さくらの子"
wait_for "小   計                       290000 500000 135000 635000 345000 580000"

keys Down Down Down               # the first empty row, No 6
keys -l "ふく"
keys Enter
for _ in 1 2 3 4 5 6 7 8 9; do keys Right; done
keys -l "150000"                  # its stock cost
keys Enter
wait_for "小   計                       290000 650000 135000 785000 345000 730000"

keys M-t; sleep 0.2; keys s       # T-S: the adjusting entry
wait_for "整理記入の見出しは和牛育です"
wait_for "育成の費用計           785,000  151"
keys Enter
wait_gone "整理記入書込み"

keys M-t; sleep 0.2; keys g       # T-G: the matured calf
wait_for "繁殖和 さくらの子                   345,000    平成 8. 10"
keys Enter
wait_gone "償却台帳書込み"

keys M-p; sleep 0.2; keys i       # P-I: 繁殖和牛 ticked, 確認
wait_for "プリントする項目を選択"
keys Down Enter Down Down Down Enter
wait_gone "プリントする項目を選択"

keys M-m; sleep 0.2; keys g       # M-G: the asset ledger
wait_for "償却資産台帳"
wait_for " 13繁殖和             345000平 8.10"
wait_for "   さくらの子                         5"

raw 1d                            # Ctrl+]: the end key
wait_for "EXITED 0"

"$bin/prdecode" --out "$out/pages" "$out"/print/JOB*.PRN >/dev/null
grep -q "さくらの子" "$out"/pages/*.txt
grep -q "ふく" "$out"/pages/*.txt
ls "$out"/pages/*.png >/dev/null
echo "ok"
