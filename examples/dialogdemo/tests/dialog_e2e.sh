#!/usr/bin/env bash
# DLGDEMO in a real terminal: kanji typed into the dialog's edit field, the
# "登録" button pressed with the mouse, then the way back to the main menu
# through the "終了" box. Argument: the directory of qev and DLGDEMO.
set -euo pipefail
bin=$1
export LC_ALL=C.UTF-8
unset TMUX
source "$(dirname "$0")/../../../testing/e2e_lib.sh"
e2e_start "$bin/qev --frontend=terminal --expose DLGDEMO --run DLGDEMO.EXE"
wait_for "氏名： 農業"
wait_for "< 登録 >      < 消去 >      < 終了 >"

T send-keys -t e2e -l "山田"   # through the terminal as UTF-8, into the field as Shift-JIS
wait_for "氏名： 農業山田"
click 13 24                    # "< 登録 >", columns 21 to 28
wait_for "登録しました：農業山田"

click 13 52                    # "< 終了 >"
wait_for "終了しますか"
keys Enter                     # "はい" has the focus: back to the main menu
wait_for "EXITED 0"
echo "dialog end to end: passed"
