#!/usr/bin/env bash
# The README command in a real terminal: RASTO on a copy of the demo farm,
# the four pages on f1-f4, then the balance sheet printed (GRPH P, P, Enter)
# and its job decoded to text and to PNG pages.
set -euo pipefail
bin=$1
data=$2
source "$(dirname "$0")/../../testing/e2e_lib.sh"
work=$(mktemp -d)
trap 'T kill-server 2>/dev/null || true; rm -rf "$work"' EXIT
e2e_start "$bin/qev --frontend=terminal --data-copy $data --print-dir $work/print --run RASTO.EXE"
wait_for "未販売物棚卸資産の処理は青申モードです"
keys Enter
wait_for "（青申） 収入金額の内訳"
wait_for "3560000"
keys F2
wait_for "（青申）　損　益　計　算　書"
wait_for "3685000"
keys F3
wait_for "（青申）　貸　借　対　照　表"
wait_for "18,918,200"
keys F4
wait_for "（青申） 事業主貸借の内訳"
wait_for "403200"
keys F1
wait_for "（青申） 収入金額の内訳"

keys F3
wait_for "（青申）　貸　借　対　照　表"
keys M-p                          # GRPH P opens the print menu
wait_for "P 印刷"
keys Enter
wait_for "をプリントします"
keys Enter
for ((i = 0; i < 100; i++)); do
  [ -s "$work/print/JOB0001.PRN" ] && ! screen | grep -qE "をプリントします|プリント中" && break
  sleep 0.1
done

raw 1d                            # Ctrl+]: the end key
wait_for "EXITED 0"
"$bin/prdecode" "$work/print/JOB0001.PRN" > "$work/job.txt"
grep -qF "貸  借  対  照  表" "$work/job.txt" || { echo "FAILED: no title in the decoded job"; cat "$work/job.txt"; exit 1; }
grep -qF "26,528,200" "$work/job.txt" || { echo "FAILED: no totals in the decoded job"; exit 1; }
"$bin/prdecode" --out "$work/pages" "$work/print/JOB0001.PRN" > /dev/null
ls "$work/pages"/*.png > /dev/null || { echo "FAILED: no PNG page"; exit 1; }
echo "ok"
