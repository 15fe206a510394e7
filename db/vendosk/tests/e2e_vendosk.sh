#!/usr/bin/env bash
# The README's commands in a real terminal: the upgrade run to its hand-over,
# then the repair, each ending the session at QEV.EXE.
set -euo pipefail
bin=$1
data=$2
source "$(dirname "$0")/../../../testing/e2e_lib.sh"

e2e_start "$bin/qev --frontend=terminal --data-copy $data --run VENDOSK.EXE -- /U"
wait_for '実行　１　　　中止　２　　入力して下さい'
keys 1
wait_for 'で間違いありませんか ＹＥＳ 1'
keys 1
wait_for 'なにかキーを押して下さい' 20
keys Enter
wait_for 'Ｖｅｒ．０５が使用できます'
keys Enter
wait_for "EXITED 0"
T kill-server
E2E_SOCK="$E2E_SOCK-repair"  # a server of its own: the last one may still be going

e2e_start "$bin/qev --frontend=terminal --data-copy $data --run VENDOSK.EXE"
wait_for '実行--リターン'
keys Enter
wait_for 'TOU.DATの　kodidx　は設定してありません'
wait_for '終了します。ＱＥＶ を起動して下さい'
keys Enter
wait_for "EXITED 0"
echo "ok"
