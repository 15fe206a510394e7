#!/usr/bin/env bash
# The demo command in a real terminal: BUMNZOVI on a copy of the demo farm,
# the labour message, the chosen comparison with two items, its table and
# the columns moved right, then the line chart and back.
set -euo pipefail
bin=$1
data=$2
source "$(dirname "$0")/../../../testing/e2e_lib.sh"
out=$(mktemp -d)
trap 'T kill-server 2>/dev/null || true; rm -rf "$out"' EXIT
e2e_start "$bin/qev --frontend=terminal --data-copy $data --print-dir $out/print --run BUMNZOVI.EXE"
wait_for "労働時間が入力してありません"
keys Enter
wait_for "部門分析表グラフ     平成 8 年度    農業　太郎"

keys M-a; sleep 0.2; keys d       # 1-2: the chosen items
wait_for "部門比較の項目選択"
wait_for "主産物収入"
keys Enter Down Down Enter        # rows 1 and 4
wait_for "   2   変動費"
keys Tab Enter
wait_for "部門比較表"
wait_for "主産物収入           12400000100  3600000 29  2900000 23  4800000 39  1100000  9"
wait_for "変動費                4768700100   739400 16   810800 17  2926000 61   292500  6"
keys Right Right
wait_for "野菜        肉用牛      果樹"
keys Enter                        # the chart
wait_gone "部門比較表"
keys Escape
wait_for "部門分析表グラフ"

raw 1d                            # Ctrl+]: the end key
wait_for "EXITED 0"
echo "ok"
