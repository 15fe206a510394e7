#!/usr/bin/env bash
# TENSALO in a real terminal on a copy of the demo farm: a ratio typed, the
# variable and fixed lines move, Esc saves and hands over to the outside
# break-even analysis, which ends the session; the books keep the totals.
set -euo pipefail
bin=$1
data=$2
source "$(dirname "$0")/../../../testing/e2e_lib.sh"
work=$(mktemp -d)
trap 'T kill-server 2>/dev/null || true; rm -rf "$work"' EXIT
cp -r "$data" "$work/farm"
e2e_start "$bin/qev --frontend=terminal --data $work/farm --run TENSALO.EXE"
wait_for "固定費、変動費の分解"
wait_for "4768700"                # the farm's variable costs
wait_for "5668300"                # and its fixed costs
keys 2 5 Enter                    # 種苗費 in 水稲: 25 % of 180 000 in place of 100 %
wait_for "4633700"
wait_for "5803300"
wait_for " 25   45000"
keys Escape
wait_for "EXITED 0"
"$bin/dbfixture" dump "$work/farm" TOU.DAT BUNSEKISOUKATU | grep -qF 'NO=85 KIN=0,4633700,604400' ||
  { echo "FAILED: row 85 was not saved"; exit 1; }
"$bin/dbfixture" dump "$work/farm" SUI.DAT VariableRatio | grep -qxF 'row NO=1 RATIO=25' ||
  { echo "FAILED: the ratio was not saved"; exit 1; }
echo "ok"
