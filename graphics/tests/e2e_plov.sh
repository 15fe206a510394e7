#!/usr/bin/env bash
# The picture changer in a real terminal on a picture floppy: the GR tree made
# at the first start, a listing of drive A:, a picture copied and registered,
# shown by the real DAXIM (a child program) and the list back after it, then
# the end through the main menu.
set -euo pipefail
bin=$1
pictures=$2
source "$(dirname "$0")/../../testing/e2e_lib.sh"
work=$(mktemp -d)
trap 'T kill-server 2>/dev/null || true; rm -rf "$work"' EXIT
mkdir -p "$work/root"
e2e_start "$bin/qev --frontend=terminal --root $work/root --drive A=$pictures --run PLOV.EXE"
wait_for 'GR ディレクトリーがありませんので作成します'
keys Space
wait_for 'グラフィック描画プログラム'
wait_for 'ｴﾝﾄﾞ'
sleep 2                           # the start-up animation
keys F1
wait_for 'ドライブの入力'
keys a Enter
wait_for 'ＯＫ　ＲＥＴ'
keys Enter
wait_for 'FARM16.BMP'
wait_for 'A:\'
keys F3
wait_for 'コピーモード'
keys Down Space F5
wait_for 'グラフィック描画プログラム'
wait_for '1  FARM16.BMP'
[ -f "$work/root/QEV/GR/FARM16.BMP" ] || { echo "FAILED: the picture was not copied"; exit 1; }
cmp "$work/root/QEV/GR/FARM16.BMP" "$pictures/FARM16.BMP"
keys Enter                        # DAXIM /t /k /c FARM16.BMP, waiting for a key
sleep 2
absent 'グラフィック描画プログラム'
keys Space
wait_for 'グラフィック描画プログラム'
wait_for '1  FARM16.BMP'
keys Escape
wait_for "EXITED 0"
grep -q '"FARM16.BMP",""' "$work/root/QEV/GR/GRF.DAT"
echo "ok"
